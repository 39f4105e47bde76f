#pragma once
// Replacing a file's whole content so that a crash at any moment leaves
// either the old content or the new one, never a part.

#include <cstddef>

// Writes data to a new, uniquely named file in the same directory (created
// exclusively, so no link is followed), gives it the mode and owner of the
// file at path when there is one, and renames it over path. False, with the
// file at path untouched, when any step fails or path is not a regular file.
bool arLibReplaceFile(char const* path, char const* data, std::size_t size);
