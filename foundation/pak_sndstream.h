// Streaming sound entries of the archive layers (module PPak): TWavFile,
// opened by OpenWav on a layer.
//
// The sound-effect thread does not load whole sounds.  It opens a sound by
// name in its layer, reads the format and the loop markers, and then pulls
// PCM bytes as its playback buffers need them.  A sound is either
//
//   a sound entry of an archive (kind CT_ADPCM): the 58-byte TWavHdr with
//     the markers the packer found, then plain PCM or ADPCM blocks, which
//     are decoded block by block as the bytes are asked for; or
//   a plain WAV file (a disk file of a folder layer, or a WAV file stored
//     unchanged in an archive): RIFF header, format chunk, chunks up to
//     "data", the samples; its cue points give the markers.
//
// Marker values are byte offsets into the sample data, -1 for none.  A
// coded sound plays once from its start; a plain one can be repositioned
// with Seek, which is how the sound thread loops between the markers.
// Every size read from a sound is checked against the entry or file: a
// stream never delivers bytes from outside its sample data.
#pragma once

#include "foundation/kqp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

class TPak;

// The PCM format followed by the extra-size field.
struct TWaveFormatEx {
  TPCMWaveFormat PCM;
  uint16_t cbSize = 0;
};

class TWavFile {
 public:
  ~TWavFile();  // closes the handle
  TWavFile(const TWavFile&) = delete;
  TWavFile& operator=(const TWavFile&) = delete;

  // Delivers up to `count` PCM bytes; fewer at the end of the sound or when
  // a coded payload ends early (the error stops there and is not raised).
  int32_t GetData(void* buffer, int32_t count);
  // Moves a plain sound's read position to a byte of its sample data.
  void Seek(int32_t position);

  int32_t FH = 0;          // handle in the layer's table
  TPak* PakObj = nullptr;
  int32_t SPos = 0;        // coded payload consumed
  int32_t DPos = 0;        // PCM delivered (coded sounds)
  int32_t DBufZbyva = 0;   // decoded bytes waiting at the end of DBuf
  std::unique_ptr<std::array<uint8_t, kAdpcmBlockStored>> SBuf;
  std::unique_ptr<std::array<uint8_t, kAdpcmBlockPcm>> DBuf;
  TDecoderState DecoderState[2];
  TWaveFormatEx WF;
  int32_t NewMarker1 = -1, NewMarker2 = -1;
  bool NewOneMarker = false;
  bool ValidMarkers = false;
  int32_t DataSize = 0;
  int32_t CompDataSize = 0;
  bool IsComp = false;
  std::string WavName;
  int32_t DataStart = 0;   // offset of the sample data in the entry or file

 private:
  friend std::unique_ptr<TWavFile> OpenWav(TPak& pak, std::string_view name, bool ReadMarkers);
  TWavFile() = default;
  int32_t GetCoded(uint8_t* out, int32_t count);

  int32_t PlainPos = 0;    // plain sounds: read position in the sample data
};

// Opens a sound of the layer; none for a name the layer does not hold or a
// disk file that is no WAV file the game plays.  Opening a zlib or XOR
// entry raises the handle table's error.
std::unique_ptr<TWavFile> OpenWav(TPak& pak, std::string_view name, bool ReadMarkers);

// Scans the chunks after a WAV file's sample data for cue points and
// settles the header's markers.  The handle stands at the start of the
// sample data and is put back there.
void ReadChunks(TPak& pak, int32_t handle, TWavHdr& hdr);

}  // namespace foundation
