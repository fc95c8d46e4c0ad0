// The program's entry and start-up sequence.
#pragma once

// Copies the arguments, answers "-version", rewrites the command line and runs the set-up.
// Returns the exit status.
int SU_Entry(int count, char** arguments);

// The start-up sequence once the command line is ready.
void SU_RunSetup();
