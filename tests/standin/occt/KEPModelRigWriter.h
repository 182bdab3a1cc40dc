// The rig of ModelReadersTest, written by Open CASCADE's own writers (see the .cpp).
#pragma once

#include <string>

/// Writes `stem`.step, .igs, .gltf and .glb; what failed, or empty.
std::string KEPWriteModelRig(const std::string& stem);
