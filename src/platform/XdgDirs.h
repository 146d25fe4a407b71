// The user's lasting folders after the XDG base directory rules: configuration, data, state
// and cache, each from its $XDG_..._HOME when that is an absolute path, else under $HOME.
// Any thread (reads the environment only).
#pragma once

#include <string>

namespace lurax::platform {

enum class XdgKind { Config, Data, State, Cache };

// The base folder of a kind ($XDG_CONFIG_HOME or ~/.config, ...); empty when neither the
// variable nor $HOME gives an absolute path.
std::string XdgBase(XdgKind kind);

// `<base>/<name>` made if missing with mode 0700, with a closing '/'. Without any base the
// program's private temporary base stands in (a machine without $HOME keeps nothing anyway).
std::string XdgProgramFolder(XdgKind kind, const std::string& name = "lurax");

}  // namespace lurax::platform
