#include "app/entry.h"

int main(int argc, char** argv) {
  return gumsheet_main(argc, argv);
}
