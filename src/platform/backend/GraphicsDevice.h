#pragma once
#include <filesystem>

namespace platform {

// Whether the machine has a device node a GL driver could draw with (a DRM card or render
// node, or the proprietary NVIDIA driver's). Without one, GL can only rasterise on the CPU, and
// merely loading it maps a shader compiler of tens of MiB that stays for the run.
bool mayHaveGpu(const std::filesystem::path& devices = "/dev");

}  // namespace platform
