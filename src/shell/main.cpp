/*
 * Passes the command line to UruchomProgram and returns its result.
 */
#include "shell/ProgramStart.h"

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
