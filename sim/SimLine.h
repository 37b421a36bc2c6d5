#pragma once
// The simulator's end of a pseudo-terminal: the program opens DevicePath() like any serial
// device, the simulator reads requests and writes replies on the master side.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class TSimLine {
public:
    TSimLine(); // opens the pseudo-terminal (raw mode); IsValid() tells whether that worked
    ~TSimLine();
    TSimLine(const TSimLine&) = delete;
    TSimLine& operator=(const TSimLine&) = delete;

    bool IsValid() const { return masterFd >= 0; }
    const std::string& DevicePath() const { return slavePath; }
    int MasterFd() const { return masterFd; }

    // Writes the bytes on the line now (whole, retrying short writes). False on failure.
    bool WriteRaw(const std::vector<uint8_t>& bytes);
    bool WriteRaw(const uint8_t* bytes, size_t count);
    // Reads what has arrived within the timeout; stops early after `quiet` of silence once
    // something has arrived. Returns the bytes read (possibly none).
    std::vector<uint8_t>
    ReadAvailable(std::chrono::milliseconds timeout,
                  std::chrono::milliseconds quiet = std::chrono::milliseconds(5));
    // Drops anything queued from the program.
    void Drain();
    // Closes the master side: the program's end sees a hung-up line.
    void HangUp();

private:
    int masterFd = -1;
    int keepSlaveFd = -1; // keeps the slave side alive between the program's opens
    std::string slavePath;
};

} // namespace sim
