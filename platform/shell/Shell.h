// Shell special folders and shell links on a freedesktop desktop. The
// Programs menu is the applications folder, the desktop is the desktop folder
// of xdg-user-dirs, Startup is the autostart folder; a link is a desktop entry.
// Paths and names are UTF-8.
#pragma once
#include <string>

// Folder identifiers, with their Windows values.
enum {
    CSIDL_PROGRAMS = 0x0002,
    CSIDL_STARTUP = 0x0007,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
};

// The folder's absolute path without a trailing '/': $XDG_DATA_HOME/applications,
// the XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (else $HOME/Desktop),
// $XDG_CONFIG_HOME/autostart, with the XDG defaults below $HOME. The folder need
// not exist. False for an unknown identifier or when there is no home folder.
bool GetSpecialFolderPath(int csidl, std::string& path);

// What a link holds.
struct ShellLink {
    std::string name;       // the name shown
    std::string target;     // absolute path of a program or a document
    std::string workFolder; // working folder the program starts in
    std::string icon;       // icon location; used when it is an image file
    std::string categories; // menu categories of a program ("Game;ArcadeGame;"), "" for none
};

// Writes the link as a desktop entry file at path, replacing what is there,
// and creates the folder when it is missing. An executable target becomes an
// application entry (Exec, Path, Terminal=false, Categories); any other
// existing file a link entry with its file URL. A missing target is refused. executable gives
// the entry file itself execute permission, which desktops ask of launchers on
// the desktop. On failure error tells why.
bool SaveShellLink(const ShellLink& link, const std::string& path, bool executable,
                   std::string& error);

// The escapes of the desktop entry format, for the writer and its tests.
// A string value: backslash, line feed, tab, carriage return and a leading blank.
std::string DesktopEntryEscape(const std::string& value);
// One argument of an Exec line: quoted when it holds a reserved character, '%'
// doubled; the result still needs DesktopEntryEscape.
std::string DesktopEntryExecArg(const std::string& arg);
// file:// URL of an absolute path, every byte outside the unreserved set and '/'
// percent-encoded.
std::string FileUrl(const std::string& absolutePath);
