#pragma once
// The client's files beside its program: the bundle (images, info values) and the web-process
// extension lie at fixed places relative to the directory the running program was started from,
// both in an installed client (bin/, share/vorn-tarnu, lib/vorn-tarnu/web-extensions) and in the
// build tree, which mirrors that layout. No other path to them is compiled in.
#include <filesystem>
#include <string>

namespace platform {

// The directory of the running program (symbolic links resolved); empty when it cannot be read.
std::filesystem::path programDir();

std::filesystem::path bundleDirBesideProgram();
std::filesystem::path webExtensionDirBesideProgram();

// A file the settings record names: an absolute path as it stands, a relative name inside `bundleDir`,
// nothing as nothing.
std::string fileInBundle(const std::string& name, const std::filesystem::path& bundleDir);

}  // namespace platform
