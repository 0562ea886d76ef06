// Disc file names. The system names files the old way ("\Data\fon.bmp",
// "C:\disc\page.htm", "pics\a.gif"): a leading backslash or a drive letter
// means the disc root, other names are relative to the current directory,
// which starts at the disc root. Every component is matched without regard to
// case, as on the original file systems; ".." never leaves the root, and
// neither does a symbolic link: a name is resolved to its real path, and one
// that lies outside the root names nothing. Each folder's names are read once
// and kept while the folder is unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The drive letter that full names of disc files carry ("D:\History\a.htm").
constexpr char DiscDrive = 'D';

// The native directory that is the disc root; the current directory becomes
// the root ("\").
void SetDiscRoot(const std::string& nativeDirectory);
const std::string& DiscRoot();

// The current directory as a full Windows name ("D:\History").
std::string GetCurrentDir();
// Changes the current directory; false when it does not exist.
bool SetCurrentDir(std::string_view name);

// The full Windows name of a name ("pics\a.gif" in "D:\History" gives
// "D:\History\pics\a.gif"): "." and ".." are resolved, "/" counts as "\",
// the case is kept as written.
std::string ExpandFileName(std::string_view name);
// Whether a name's ".." steps go above the root, where they are cut.
bool NameClimbsAboveRoot(std::string_view name);
// The directory part of a full or relative name, ending with "\" ("D:\a\" for
// "D:\a\b.htm"), empty when the name has none.
std::string ExtractFilePath(std::string_view name);
std::string ExtractFileName(std::string_view name);
// The extension with its dot (".htm"), empty when there is none.
std::string ExtractFileExt(std::string_view name);

// The native path of an existing file or directory, each component matched
// without regard to case; nothing when there is no such entry.
std::optional<std::string> ResolveDiscPath(std::string_view name);
// The native path a name would have: the existing components matched without
// regard to case and the rest as written. A name holding a zero byte
// resolves to nothing and has no native path (empty).
std::string NativeDiscPath(std::string_view name);

bool FileExists(std::string_view name);   // a file, not a directory
bool DirectoryExists(std::string_view name);
// Whether an existing name is spelt, component by component, exactly as the
// entries it resolves to: false for a name that resolves only without regard
// to case (it breaks on a copy of the disc whose names keep their case), and
// for one that does not resolve at all.
bool NameMatchesCase(std::string_view name);

// Whether a native folder holds a disc: the menu's background, Data\fon.bmp,
// found without regard to case.
bool IsDiscFolder(const std::string& nativeFolder);
// The nearest folder above a native file that holds a disc; nothing when the
// file is on none.
std::optional<std::string> DiscFolderOf(const std::string& nativeFile);

// The disc root a native file is seen from: the disc it is on, so that its
// names from the disc's top and its ".." steps resolve; off a disc the file
// system's root, so that names resolve as a browser resolves local file
// names, from the page's folder with ".." included.
std::string RootForFile(const std::string& nativeFile);
// A native path below a native folder as a disc name ("\pics\a.htm");
// nothing when it is not below it.
std::optional<std::string> DiscNameBelow(const std::string& nativeFile, const std::string& nativeRoot);

// How many times a folder's names were read (for tests of the index).
long long FolderReadCount();
