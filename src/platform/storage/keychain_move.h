#pragma once
// One keychain across starts where the keychain in use can change from one start to the next (the
// desktop's Secret Service is not always there): what an earlier start kept in the private file
// moves into the keychain in use.
#include "platform/storage/file_keychain.h"
#include "platform/storage/keychain.h"

namespace platform {

struct KeychainMove {
    int moved = 0;      // now in the keychain in use and gone from the file
    int differing = 0;  // the keychain in use holds its own value: both kept where they are
    // not read from or written into the keychain in use, or not removed from the file: still in the file
    int failed = 0;
};

// Moves each entry of `file` that `inUse` lacks into `inUse`, then removes it from `file`, so that a
// failure in between leaves the value in both and loses nothing. An entry that `inUse` already holds
// with the same value (a move interrupted at an earlier start) is removed from `file`. An entry whose
// key `inUse` cannot read (a locked store whose unlock was refused, say) is neither written nor
// removed: it may hold a value of its own there, and the next start that reads it decides.
//
// Where both hold a key with different values, `inUse` keeps its own and the file's stays in the
// file. The keychain in use is the one every start that had it wrote to, and the file's value was
// written at a start that could not read it: a guest account the client made because it missed the
// one saved there, say. The player's account of the keychain in use stays theirs; the file's value
// stays for the next start that has only the file, so that no account is lost.
KeychainMove moveFileEntriesInto(FileKeychain& file, Keychain& inUse);

}  // namespace platform
