// The sound archive set: the archives every sound file is read from.
//
// Every archive exists twice, SoundPak and SoundPak_Dir for the main thread
// and SoundPak2 and SoundPak_Dir2 for the effect thread
// (foundation/pakhelpers.h), because an archive object belongs to the
// thread that reads it.  Every mount and unmount is made on both while the
// effect thread is stopped.
//
// Mount rules of TPak::AddPakFile: -1 every entry; 2 ".wav" entries whose
// path holds "dialogs" or "videos"; 4 ".wav" entries the set lacks; 6 every
// ".wav" entry, replacing present ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace media {

inline constexpr std::array<const char*, 10> SoundLangs = {"CZE", "ENG", "FRA", "GER", "ITA",
                                                           "JAP", "POL", "RUS", "SPA", "SWE"};

// Stops the effect thread, mounts (add) or unmounts the archive on both
// sound archives with the rule, and gives the thread its previous state back.
void AddRemoveSoundPak(const std::string& name, bool add, std::int32_t rule = -1);
// Mounts program folder + name + ".kqp" with rule 6 when it exists and is
// official.
void AddPatchKQP(const std::string& name);
// Mounts every "*.kqp" of the folder (made when missing), sorted by name,
// as "CommunityMaps\" + name with rule 4.
void AddCommunityMaps(const std::string& folder);
// Writes program folder + name + ".kqp" from the spoken lines (rule 2) of
// "data2" and of every archive in "Disk2\".
void BuildLangKQP(const std::string& name);

}  // namespace media
