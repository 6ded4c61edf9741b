#pragma once
// Bounded operations on fixed character fields, 1-based searches (0 means
// not found), in-place trims, and growing heap strings (malloc'ed,
// NUL-terminated, owned through exactly one pointer).
//
// Heap exhaustion in the heap-string operations throws std::bad_alloc, which
// travels to the run's catch-all.

namespace tintrove {

char* CopyBounded(char* destination, const char* source, int count);
char* AppendBounded(char* destination, const char* source, int count);

int FindChar(const char* text, char c);
int FindLastChar(const char* text, char c);
int FindSubstring(const char* text, const char* find);

char* Trim(char* text, const char* set);
char* TrimLeading(char* text, const char* set);
char* TrimTrailing(char* text, const char* set);
char* TrimLeadingChar(char* text, char c);
char* TrimTrailingChar(char* text, char c);

char* AppendDynamic(char** text, const char* source, int count);
char* FreeAndNull(char** text);
char* replaces_all_dynamic(char** text, const char* find, const char* replacement);

}  // namespace tintrove
