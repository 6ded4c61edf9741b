// tintrove: shows ANSI art files, folders and patterns of them, or a text
// with control sequences from the command line, in a terminal.
#include "app/entry.h"

int main(int argc, char** argv) { return tintrove::RunTintrove(argc, argv); }
