// A plugin loaded afresh from a copy of its file: the copies left by earlier reloads are cleared,
// but never one that another kepnav has just made and is about to load (two processes reloading
// the same plugin at once, as jobs or two windows do).
#include "KEPBaseUnknown.h"
#include "KEPScratchFolder.h"
#include "PluginLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PluginReload, ClearsOldCopiesAndLeavesThoseJustMade) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  KEPScratchFolder scratch("kepnav-plugin-reload");
  const fs::path plugin = scratch.Path() / fs::path(KEPNAV_SAMPLES_PLUGIN).filename();
  fs::copy_file(KEPNAV_SAMPLES_PLUGIN, plugin);
  const std::string prefix = plugin.filename().string() + ".kepnav-reload-";
  const fs::path left = scratch.Path() / (prefix + "1-1");      // a crashed reload's, long ago
  const fs::path justMade = scratch.Path() / (prefix + "2-1");  // another kepnav's, not loaded yet
  std::ofstream(left) << "x";
  std::ofstream(justMade) << "x";
  fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));

  const kepnav::PluginResult reloaded = kepnav::ReloadPlugin({.path = plugin.string()});
  ASSERT_TRUE(reloaded.plugin) << reloaded.error.value_or("");
  EXPECT_EQ(reloaded.plugin->path, plugin.string());  // told as the user's file, not the copy
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(justMade));
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

}  // namespace
