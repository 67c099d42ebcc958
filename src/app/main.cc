#include "app/app.h"

int main(int argc, char** argv) {
  return gumsheet_main(argc, argv);
}
