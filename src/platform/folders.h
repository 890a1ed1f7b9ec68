// Folders: the current directory, absolute folders, creating, listing and
// emptying folders. Paths may hold backslashes; results use slashes.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// The current directory; empty when it cannot be read.
String currentDirectory();
// Sets the current directory; true on success.
bool changeDirectory(const char* path);

// The absolute, physical form of a folder that can be entered (a folder
// with search permission), or empty. The current directory is untouched.
String absoluteFolder(const char* path);
// True when the folder can be entered.
bool folderExists(const char* path);
// absoluteFolder of `base` + "/" + `relative`; an absolute `relative`
// (starting with a separator) is taken as it is.
String absoluteFromRelative(const char* base, const char* relative);

// Creates one folder; true on success (false, EEXIST, when something is
// there already). Making a folder passes the gate of file changes.
bool makeFolder(const char* path);
// Creates a folder with all its missing parents; existing parts are no
// error. True when the folder exists afterwards; otherwise false with
// errno telling why (the reason a missing part could not be made, ENOTDIR
// for a file in the way).
bool makeFolders(const char* path);

// The entry names of a folder in the host's order, without "." and "..";
// empty when the folder cannot be read.
Array<String> listFolder(const char* path);
// The same; mayBeFolder[i] is false for an entry the listing itself shows
// to be no folder (a plain file), so that a caller sorting entries needs no
// status call for it; true for folders and for entries of unknown kind
// (links, or a file system that does not say).
Array<String> listFolder(const char* path, Array<bool>& mayBeFolder);

// Removes every file beneath a folder, descending into subfolders; folders
// stay, failures are passed over. Symbolic links are removed, never
// followed, so nothing outside the folder is touched.
void removeFilesBelow(const char* folder);

}  // namespace vexa
