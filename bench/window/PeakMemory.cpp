/*
 * Scans the kernel's text files under /proc/self line by line: status for one named field, smaps
 * for a sum over the mappings whose header line names a graphics library.
 */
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
                // stol skips the leading blanks and stops at the unit, so a line "VmHWM: 5120 kB"
                // gives 5120.
                return std::stol(line.substr(key.size()));
            } catch (const std::exception&) {
                return -1;
            }
        }
    return -1;
}

}  // namespace

long driverMappedKib() {
    std::ifstream in("/proc/self/smaps");
    long total = 0;
    bool driver = false;
    for (std::string line; std::getline(in, line);) {
        const std::string first = line.substr(0, line.find(' '));
        // Detail lines begin with a word ending in a colon, such as Rss:, while a header begins
        // with an address range holding a dash. The flag a header sets holds until the next
        // header.
        if (!first.empty() && first.back() != ':' && first.find('-') != std::string::npos) {
            // A mapping's header line: range, perms, offset, device, inode, path.
            driver = false;
            for (const char* lib : {"dri", "LLVM", "gallium", "libGL", "libglapi", "libX", "libxcb", "libdrm"})
                if (line.find(lib) != std::string::npos) driver = true;
        } else if (driver && line.rfind("Rss:", 0) == 0) {
            try {
                total += std::stol(line.substr(4));
            } catch (const std::exception&) {
                return -1;
            }
        }
    }
    return total;
}

long peakResidentKib() { return statusField("VmHWM:"); }
long residentKib() { return statusField("VmRSS:"); }

}  // namespace bench
