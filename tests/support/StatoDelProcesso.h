#pragma once

// What one test may leave behind in the process's shared state, put back as a fresh start of the
// program has it: the retry count, the access check, the program's folder, the flags between the
// windows, what was read from an archive's configuration record and settings, and the journal's
// own state. Test fixtures call it where a test starts (and may call it where one ends).
//
// Left alone: the chosen archive and the other folders found at start, which each test sets
// itself, and the replaceable steps, which the tests that install them take out again.
void AzzeraStatoDelProcesso();
