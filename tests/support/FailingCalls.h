#pragma once
// System calls that a test makes fail on the whole-file writer's new files (the hidden names
// ending in ".part" that WholeFile.cpp writes before the rename), and the permissions each such
// file had the moment it was made. FailingCalls.cpp defines open, write, fsync, close and rename
// in the test program itself, in front of the C library's, and hands every call on to the
// library unless one of its failures is due. Link it into the test (target_sources and dl);
// Linux only.
//
//   FailNextCall(TFailingCall::Fsync, EIO);
//   EXPECT_FALSE(WriteWholeFile(path, bytes).Ok());

#include <sys/types.h>
#include <vector>

enum class TFailingCall { Write, Fsync, Close, Rename };

// The next such call on a new file fails with `error` (close closes the file first, as Linux
// does); a write given error 0 takes no byte and returns 0.
void FailNextCall(TFailingCall call, int error);
// Drops a failure that no call has taken yet, and forgets the files seen.
void ClearFailingCalls();
// Whether the failure set last has been taken.
bool FailureTaken();

// The permission bits (rwx for owner, group, others) of every new file since the last clear,
// read from the file right after it was made.
std::vector<mode_t> NewFileModes();
