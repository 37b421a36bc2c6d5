#pragma once
// Who may read a file once it is written.

enum class TFileAccess {
    Kept,      // as the old file was; a new file as the user's file creation mask allows
    OwnerOnly, // read and write for the owner alone (files that hold passwords)
};
