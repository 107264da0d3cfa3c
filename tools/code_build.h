#pragma once
// The Lua part of a build folder: every module ciphered into resources/ at
// its module path + ".lua", and the build's code manifest, ciphered, as the
// resource cdn::kBuildManifestResource ("PackageResourceMd5.lua").

#include <filesystem>
#include <string_view>

#include "cdn/code_catalogue.h"
#include "tools/lua_sources.h"

namespace tools {

struct BuildResult {
  size_t modules = 0;
  size_t files_written = 0;  // files whose content changed (the manifest included)
};

// Needs the build's key installed. Files that already hold the right bytes
// are left alone; others are written whole and replaced atomically.
// Resources of modules that are no longer in the sources stay.
BuildResult WriteBuildResources(const std::vector<LuaSource>& sources,
                                const std::filesystem::path& resources_folder,
                                const Progress& progress = {});

// Ciphers (or deciphers: the cipher is symmetric) one file into another.
void CipherFile(const std::filesystem::path& input, const std::filesystem::path& output);

}  // namespace tools
