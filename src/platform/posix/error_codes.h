// The run's codes for POSIX error numbers, shared by the POSIX layer and the layer of files
// in memory that stands in for it, so that both give the same code for the same failure.
#pragma once

// The code of a failure that names no file, or of any error but ENOENT: the code ENOENT
// gives for a named file depends on whether its directory is there, which each layer tells.
int CodeForError(int error);

// The code of a close's error: none for an interrupted close, a failed write for one that
// reports a lost write.
int CodeForCloseError(int error);
