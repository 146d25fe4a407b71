// The user's lasting folders after the XDG base directory rules: configuration, data, state
// and cache, each from its $XDG_..._HOME when that is an absolute path, else under $HOME.
// Any thread (reads the environment only).
#pragma once

#include <string>
#include <vector>

namespace lurax::platform {

enum class XdgKind { Config, Data, State, Cache };

// The base folder of a kind ($XDG_CONFIG_HOME or ~/.config, ...); empty when neither the
// variable nor $HOME gives an absolute path.
std::string XdgBase(XdgKind kind);

// `<base>/<name>` made if missing with mode 0700, with a closing '/'. Without any base the
// program's private temporary base stands in (a machine without $HOME keeps nothing anyway).
std::string XdgProgramFolder(XdgKind kind, const std::string& name = "lurax");

// The user's documents folder with a closing '/': XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs when that folder exists, else ~/Documents when it exists,
// else the home folder; "/" without a home.
std::string XdgDocumentsFolder();

// A folder setting as a proposal on this system: the setting itself, or the documents folder
// when it is empty or a Windows drive path ("C:\", "A:\LUR\") that no Linux folder matches.
std::string FolderOrDocuments(const std::string& folder);

// The folder a file or folder chooser opens at, with a closing '/': the first candidate that
// names an existing folder by an absolute path, else the user's documents folder. Empty
// candidates, relative paths and Windows drive paths ("C:\", "A:\LUR\") are passed over, so
// a chooser never starts in the working folder or at a path of another system.
std::string ProposedFolder(const std::vector<std::string>& candidates);

}  // namespace lurax::platform
