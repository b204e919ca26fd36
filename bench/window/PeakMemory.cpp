#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace bench {

namespace {

long statusField(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) {
            try {
                return std::stol(line.substr(key.size()));
            } catch (const std::exception&) {
                return -1;
            }
        }
    return -1;
}

}  // namespace

long peakResidentKib() { return statusField("VmHWM:"); }
long residentKib() { return statusField("VmRSS:"); }

}  // namespace bench
