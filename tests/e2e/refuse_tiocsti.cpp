// Runs a program where the system refuses to put bytes into a terminal's
// input (the TIOCSTI ioctl fails with EIO), as Linux does from 6.2 with
// dev.tty.legacy_tiocsti=0 and as sandboxes do: refuse_tiocsti PROGRAM ARGS...
#include <seccomp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: refuse_tiocsti PROGRAM [ARGS...]\n");
    return 2;
  }
  // ioctl(fd, TIOCSTI, ...): its second argument compared whole.
  scmp_arg_cmp isTiocsti{};
  isTiocsti.arg = 1;
  isTiocsti.op = SCMP_CMP_EQ;
  isTiocsti.datum_a = TIOCSTI;
  isTiocsti.datum_b = 0;
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr ||
      seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EIO), SCMP_SYS(ioctl), 1, &isTiocsti) != 0 ||
      seccomp_load(filter) != 0) {
    std::fprintf(stderr, "refuse_tiocsti: the filter could not be loaded\n");
    return 2;
  }
  seccomp_release(filter);
  execvp(argv[1], argv + 1);
  std::perror("refuse_tiocsti: exec");
  return 127;
}
