// The program's entry: one command line run, every error reported.
#pragma once

// Runs gumsheet on a command line and returns its exit status; every error is reported on
// standard error here.
int gumsheet_main(int argc, char** argv);
