#pragma once

#include <cstddef>
#include <string>

// The errno value of a name that is there but is not a regular file (nor a
// link to one): a directory, FIFO, socket or device is never read, appended
// to or replaced.
constexpr int ENotRegularFile = 0x7A4E;
// The reason an errno value gives, in words that follow "could not be ...: ".
std::string ErrorText(int error);
// What a save writes first: the file's name, this mark and the six letters
// or digits mkstemp fills in.
extern const char* const TemporaryMark;

// The user's home: $HOME, or the user database's entry when HOME is unset.
std::string HomeDir();
// The user's data directory for records files, reports, screenshots and
// sounds: $XDG_DATA_HOME/Zandrel, or ~/.local/share/Zandrel.
std::string UserDataDir();
// The configuration file: $XDG_CONFIG_HOME/Zandrel/Zandrel.conf, or
// ~/.config/Zandrel/Zandrel.conf.
std::string ConfigFilePath();
// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir);
// Whether a file can be made in a directory, tried with a file that is
// removed at once; on failure the reason is in errno.
bool CanCreateFilesIn(const std::string& dir);
// The directory part of a path ("." when it has none) and its last part.
std::string DirectoryPart(const std::string& path);
std::string BaseName(const std::string& path);
// Follows symbolic links from path to the file they name, so that the file
// is read, replaced and set aside in its own directory and the link stays.
// False (errno ELOOP) when the links go round.
bool FollowLinks(std::string& path);
// Opens a regular file (through its links) for reading, without ever waiting:
// anything else is refused before it is opened where that can be seen, and
// after it, without a read, where it cannot. The descriptor, or -1 with the
// reason in errno (ENotRegularFile for a name that is no regular file).
int OpenFileForReading(const std::string& path);
// Reads a whole regular file as OpenFileForReading opens it; false with the
// reason in errno, EFBIG for a file of more than `limit` bytes.
bool ReadWholeFile(const std::string& path, std::string& text, size_t limit);
// Opens a regular file (through its links) for appending, made when missing,
// refusing anything else as OpenFileForReading does.
int OpenFileForAppending(const std::string& path);
// Replaces a file (through its links) with new contents through a temporary
// file beside it (the name, TemporaryMark and six characters), keeping the old
// file's mode or giving a new one the mode a new file gets. What is there and
// is not a regular file is never replaced (ENotRegularFile). On failure the
// old file is left whole, the temporary file is gone and the reason is in
// errno. Without throughLinks a link is refused like any other name that is
// not a regular file.
bool ReplaceFile(const std::string& path, const void* data, size_t size, bool throughLinks = true);
// Removes the temporary files that ReplaceFile left beside a file, through
// its links, when the program was killed while writing: regular files of
// this user with exactly that name.
void RemoveStaleTemporaryFiles(const std::string& path);
