// A second program that replaces a file with another's bytes, heedless of
// the register lock, as a sync client or an editor would:
// molvane_test_replace_file SOURCE TARGET.

#include "platform/file_services.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return molvane::WriteFileBytes(argv[2], molvane::ReadFileBytes(argv[1])) ? 0 : 1;
}
