#pragma once
// Which stations the job's lines join, for the line-chain searches. One
// network serves the whole program: built from the current job store on
// first use and kept until a caller resets it, so a series of searches does
// not walk the job's lines for every step.
//
// Stations are numbered in the order they are first met; each keeps its
// neighbours in the order their lines were added (the line map's key
// order). A pair joined by two lines is listed twice. Names are compared
// byte for byte.
//
// The network remembers which store it was built from: when the current
// store is replaced or closed, the next access finds it empty and unbuilt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Kind filter that takes every line.
inline constexpr int16_t kLineFilterAll = 80;

// Boundary-mark type code "TT": lines touching such a station are left out
// unless the workspace says to ignore the mark.
inline constexpr uint8_t kMarkTT = 20;

class LineNetwork {
public:
    static constexpr int32_t kNoStation = -1;

    // Adds every line of the current job store that passes the filter
    // (kLineFilterAll, or one line kind). While built, nothing happens,
    // whatever filter is asked for.
    void Build(int16_t filter);
    // Empty and not built.
    void Reset();
    bool IsBuilt() const { return m_built; }
    // Lets the next Build add lines of another kind to the same network.
    void ClearBuiltFlag() { m_built = false; }

    // The station's number, or kNoStation when no line of the network
    // touches it.
    int32_t FindStation(std::string_view name) const;
    const std::string& GetName(int32_t station) const { return m_names[static_cast<size_t>(station)]; }
    std::span<const int32_t> GetNeighbours(int32_t station) const {
        return m_neighbours[static_cast<size_t>(station)];
    }
    size_t GetStationCount() const { return m_names.size(); }

    // Forgets everything when the current job store is not the one the
    // network was built from.
    void FollowCurrentStore();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    int32_t Intern(const std::string& name);

    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> m_ids;
    std::vector<std::string> m_names;
    std::vector<std::vector<int32_t>> m_neighbours;
    bool m_built = false;
    uint64_t m_storeSerial = 0;
};

// The program's network, already following the current job store. Tests
// reset it with Reset().
LineNetwork& TheLineNetwork();
