/*
 * Loads WAV and Ogg Vorbis sounds into numbered items and plays them through a small shared pool
 * of OpenAL sources. An item is made either real, with OpenAL buffers, or timed, with only a
 * length measured against a clock; Real() decides that at load time and the item keeps it. A load
 * function returns the id, PlaySound finds a source for it, and Tick must then run regularly,
 * because it refills the buffers of streamed sounds and reports their end to ToLua. FreeSound and
 * Clear detach buffers from sources before deleting them.
 */
#include "media/oalsound.h"

#include "foundation/pdebug.h"
#include "foundation/text.h"
#include "media/aldevice.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

namespace media {

TOALSoundSystem OALSoundSystem;

namespace {

constexpr std::size_t kDecodeBuffer = 102400;
// Each read asks for up to 4096 bytes: at most 98300 are held before the last one, which leaves
// 4100 free, so that read still fits the buffer whole.
constexpr std::size_t kDecodeEnough = 98301;
constexpr std::size_t kWholeDecodeLimit = 256u << 20;  // 256 MiB of samples

// Builds a little-endian number from the highest byte down: 44 AC 00 00 gives 0xAC44, 44100. The
// caller has to make sure that at + bytes stays within b.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}

std::uint64_t le64(const std::string& b, std::size_t at) {
  return std::uint64_t(le(b, at, 4)) | (std::uint64_t(le(b, at + 4, 4)) << 32);
}

std::string read_all(std::istream& s) { return std::string(std::istreambuf_iterator<char>(s), {}); }

void log_refused(const std::string& name, const std::string& fault) {
  foundation::DebugLog(foundation::LOG_DX, "OpenAL: " + (name.empty() ? std::string("a sound") : name) +
                                               " is refused: " + fault);
}

ALenum format_of(std::int32_t channels, std::int32_t bits) {
  if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// An Ogg Vorbis reader over bytes of its own.
class OggReader {
 public:
  explicit OggReader(std::string bytes) : bytes_(std::move(bytes)) {}
  ~OggReader() {
    if (open_) ov_clear(&vf_);
  }
  // The Vorbis library holds this object's address as its data source, so the reader must stay
  // where it is.
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  bool Open(std::string& fault) {
    const ov_callbacks cb{&OggReader::read, &OggReader::seek, nullptr, &OggReader::tell};
    const int r = ov_open_callbacks(this, &vf_, nullptr, 0, cb);
    if (r != 0) {
      fault = "no Ogg Vorbis stream (error " + std::to_string(r) + ")";
      return false;
    }
    // Set before the stream is checked, so that the destructor also clears one refused below.
    open_ = true;
    const vorbis_info* vi = ov_info(&vf_, -1);
    if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate <= 0) {
      fault = "an Ogg Vorbis stream of " + std::to_string(vi ? vi->channels : 0) + " channels";
      return false;
    }
    channels = vi->channels;
    rate = std::int32_t(vi->rate);
    return true;
  }
  // Up to `count` bytes of 16-bit samples; 0 at the end or on a fault.
  std::int32_t Read(char* out, std::int32_t count) {
    // OV_HOLE reports a gap in the data, after which decoding can go on; after 64 in a row the
    // stream counts as ended.
    for (int holes = 0; holes < 64; ++holes) {
      int section = 0;
      const long n = ov_read(&vf_, out, count, 0, 2, 1, &section);
      if (n == OV_HOLE) continue;
      return n < 0 ? 0 : std::int32_t(n);
    }
    return 0;
  }
  double Seconds() { return ov_time_total(&vf_, -1); }

  std::int32_t channels = 0, rate = 0;

 private:
  static size_t read(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* self = static_cast<OggReader*>(src);
    if (size == 0) return 0;
    // Whole items only: 10 bytes left and size 4 give 2. seek keeps pos_ within the bytes, so the
    // subtraction cannot wrap.
    const size_t n = std::min(nmemb, (self->bytes_.size() - self->pos_) / size);
    std::memcpy(ptr, self->bytes_.data() + self->pos_, n * size);
    self->pos_ += n * size;
    return n;
  }
  static int seek(void* src, ogg_int64_t offset, int whence) {
    auto* self = static_cast<OggReader*>(src);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(self->pos_)
                                                                          : ogg_int64_t(self->bytes_.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(self->bytes_.size())) return -1;
    self->pos_ = size_t(to);
    return 0;
  }
  static long tell(void* src) { return long(static_cast<OggReader*>(src)->pos_); }

  std::string bytes_;
  size_t pos_ = 0;
  OggVorbis_File vf_{};
  bool open_ = false;
};

}  // namespace

// A streamed Ogg Vorbis sound: four buffers of about 100 KB refilled as they play.
struct TOAL_OGGStream {
  explicit TOAL_OGGStream(std::string bytes) : reader(std::move(bytes)) {}
  OggReader reader;
  ALenum FFormat = AL_FORMAT_STEREO16;
  std::string FCallback;
  std::vector<char> FLBuffer = std::vector<char>(kDecodeBuffer);

  // Fills one buffer from the decoder's current position; false means that nothing was left and
  // the buffer must not be queued. At 44100 Hz in 16-bit stereo, 98304 bytes last about 0.56 s, so
  // four full buffers bridge about 2.2 s between refills.
  bool FillBuffer(ALuint buffer) {
    std::size_t held = 0;
    while (held < kDecodeEnough) {
      const std::int32_t n = reader.Read(FLBuffer.data() + held, std::int32_t(std::min<std::size_t>(4096, kDecodeBuffer - held)));
      if (n <= 0) break;
      held += std::size_t(n);
    }
    if (held == 0) return false;
    alBufferData(buffer, FFormat, FLBuffer.data(), ALsizei(held), reader.rate);
    return true;
  }
};

struct TOAL_SoundItem {
  std::int32_t SoundID = 0;
  // An index into FSources, not an OpenAL name; -1 when the item holds no source.
  std::int32_t SourceID = -1;
  std::int32_t VolumeID = 0;
  ALuint Buffer[4] = {0, 0, 0, 0};
  bool Loop = false;
  std::unique_ptr<TOAL_OGGStream> OGGStream;
  // What was last asked for or reported; the source itself may already have run dry, which
  // CheckBuffers finds by comparing the two.
  TOAL_SoundState State = ssStop;
  bool Real = false;
  // Timed playback; a timed stream keeps its callback here.
  bool Streamed = false;
  std::string Callback;
  double length = 0;
  bool started = false;
  // Clock time at which position 0 was or would have been played; paused_at is the position in
  // seconds at a pause, negative when not paused.
  double start = 0;
  double paused_at = -1;
};

// ---- Parsing ----

bool ParsePcmWav(const std::string& b, TPcmSound& out, std::string& fault) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    fault = "no RIFF WAVE header";
    return false;
  }
  bool have_fmt = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (b.compare(at, 4, "fmt ") == 0) {
      if (size < 16 || size > b.size() - body) {
        fault = "a format chunk cut short";
        return false;
      }
      const std::uint32_t tag = le(b, body, 2);
      out.channels = std::int32_t(le(b, body + 2, 2));
      out.rate = std::int32_t(le(b, body + 4, 4));
      out.bits = std::int32_t(le(b, body + 14, 2));
      if (tag != 1 || out.channels < 1 || out.channels > 2 || (out.bits != 8 && out.bits != 16) || out.rate <= 0 ||
          out.rate > 384000) {
        fault = "format " + std::to_string(tag) + " with " + std::to_string(out.channels) + " channels of " +
                std::to_string(out.bits) + " bits at " + std::to_string(out.rate) + " Hz is not played";
        return false;
      }
      have_fmt = true;
    } else if (b.compare(at, 4, "data") == 0) {
      if (!have_fmt) {
        fault = "sample data before the format chunk";
        return false;
      }
      if (size > b.size() - body) {
        fault = "the data chunk claims " + std::to_string(size) + " bytes, " + std::to_string(b.size() - body) +
                " are there";
        return false;
      }
      // Cuts an incomplete last frame: 16-bit stereo has 4 bytes a frame, so 1003 bytes give 1000.
      const std::size_t align = std::size_t(out.channels * out.bits / 8);
      out.data = b.substr(body, size / align * align);
      return true;
    }
    if (size > b.size() - body) {
      fault = "a chunk runs past the end of the file";
      return false;
    }
    at = body + size + (size & 1);
  }
  fault = "no data chunk";
  return false;
}

bool DecodeOggVorbis(const std::string& bytes, TPcmSound& out, std::string& fault) {
  OggReader r(bytes);
  if (!r.Open(fault)) return false;
  out.channels = r.channels;
  out.rate = r.rate;
  out.bits = 16;
  out.data.clear();
  char chunk[4096];
  for (;;) {
    const std::int32_t n = r.Read(chunk, sizeof chunk);
    if (n <= 0) break;
    if (out.data.size() + std::size_t(n) > kWholeDecodeLimit) {
      fault = "decodes to more than " + std::to_string(kWholeDecodeLimit) + " bytes";
      return false;
    }
    out.data.append(chunk, std::size_t(n));
  }
  if (out.data.empty()) {
    fault = "no samples decode";
    return false;
  }
  return true;
}

// Takes the length in seconds from the headers alone, data bytes over byte rate: 88200 bytes at
// 44100 a second give 2. Returns -1 when either chunk is missing or malformed. The sample format
// itself is not checked.
double WavLength(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  std::uint32_t byte_rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return -1;
      byte_rate = le(b, body + 8, 4);
    } else if (id == "data") {
      if (byte_rate == 0) return -1;
      // A data chunk that claims too much counts with the bytes present, whereas ParsePcmWav
      // refuses it.
      const std::size_t have = std::min<std::size_t>(size, b.size() - body);
      return double(have) / byte_rate;
    }
    if (size > b.size() - body) return -1;
    at = body + size + (size & 1);
  }
  return -1;
}

// An Ogg page: "OggS", version 0, flags, granule (8), serial, sequence, CRC,
// segment count n, n segment sizes, then the segments.
double OggVorbisLength(const std::string& b) {
  std::size_t at = 0;
  std::uint32_t rate = 0;
  std::uint64_t granule = 0;
  bool first = true;
  while (at < b.size()) {
    if (at + 27 > b.size() || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) return -1;
    const std::size_t nseg = std::uint8_t(b[at + 26]);
    if (at + 27 + nseg > b.size()) return -1;
    std::size_t body = 0;
    for (std::size_t i = 0; i < nseg; ++i) body += std::uint8_t(b[at + 27 + i]);
    const std::size_t data = at + 27 + nseg;
    if (data + body > b.size()) return -1;
    if (first) {
      // The first page must open with the Vorbis identification header: type 1, the word vorbis,
      // the channel count at offset 11 and the sample rate at 12.
      if (body < 16 || b[data] != 1 || b.compare(data + 1, 6, "vorbis") != 0) return -1;
      rate = le(b, data + 12, 4);
      if (rate == 0 || b[data + 11] == 0) return -1;
      first = false;
    }
    const std::uint64_t g = le64(b, at + 6);
    // All bits set means that no packet ends on this page, so the last real position is kept.
    if (g != ~std::uint64_t(0)) granule = g;
    at = data + body;
  }
  if (first) return -1;
  // The last granule position is the count of samples per channel: 441000 at 44100 Hz give 10
  // seconds.
  return double(granule) / rate;
}

// ---- The player ----

TOALSoundSystem::TOALSoundSystem() { std::fill(std::begin(FVolumes), std::end(FVolumes), 1.0f); }

// Clear has to come first, since freeing a sound still stops and empties its source.
TOALSoundSystem::~TOALSoundSystem() {
  Clear();
  if (!FSources.empty()) alDeleteSources(ALsizei(FSources.size()), FSources.data());
}

// Takes over the volumes, the clock and the script hook only; the sounds and sources of the other
// player stay with it. This player's own are released, and new sources come with the next
// PlaySound of a real sound.
TOALSoundSystem& TOALSoundSystem::operator=(TOALSoundSystem&& other) {
  Clear();
  if (!FSources.empty()) alDeleteSources(ALsizei(FSources.size()), FSources.data());
  FSources.clear();
  std::copy(std::begin(other.FVolumes), std::end(other.FVolumes), std::begin(FVolumes));
  FTime = 0;
  Clock = std::move(other.Clock);
  ToLua = std::move(other.ToLua);
  return *this;
}

double TOALSoundSystem::Now() const {
  if (Clock) return Clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TOALSoundSystem::Real() const { return !Clock && ALDeviceOpen(); }

bool TOALSoundSystem::EnsureSources() {
  if (!FSources.empty()) return true;
  // Errors are not asked for: the effect thread shares the context's error state.
  FSources.assign(std::size_t(kInterfaceSources), 0);
  alGenSources(kInterfaceSources, FSources.data());
  if (!std::all_of(FSources.begin(), FSources.end(), [](ALuint s) { return s != 0 && alIsSource(s); })) {
    FSources.clear();
    foundation::DebugLog(foundation::LOG_DX, "OpenAL: the interface's sources could not be made");
    return false;
  }
  return true;
}

TOAL_SoundItem* TOALSoundSystem::GetSound(std::int32_t id) const {
  for (const auto& s : FSounds)
    if (s->SoundID == id) return s.get();
  return nullptr;
}

std::int32_t TOALSoundSystem::AddSound(std::unique_ptr<TOAL_SoundItem> item) {
  std::int32_t id = 0;
  // One above the highest id in use: with 0, 1 and 3 loaded the next is 4, and once 3 and 4 are
  // freed it is 2. Ids are thus reused, so a caller has to forget one after FreeSound.
  for (const auto& s : FSounds) id = std::max(id, s->SoundID + 1);
  item->SoundID = id;
  item->SourceID = -1;
  FSounds.push_back(std::move(item));
  return id;
}

std::int32_t TOALSoundSystem::LoadWavStream(std::istream& stream, bool loop, std::int32_t volume_group,
                                            const std::string& name) {
  TPcmSound pcm;
  std::string fault;
  if (!ParsePcmWav(read_all(stream), pcm, fault)) {
    log_refused(name, fault);
    return -1;
  }
  auto item = std::make_unique<TOAL_SoundItem>();
  item->Loop = loop;
  item->VolumeID = volume_group;
  item->length = double(pcm.data.size()) / (pcm.rate * pcm.channels * pcm.bits / 8);
  if (Real()) {
    item->Real = true;
    alGenBuffers(1, item->Buffer);
    alBufferData(item->Buffer[0], format_of(pcm.channels, pcm.bits), pcm.data.data(), ALsizei(pcm.data.size()),
                 pcm.rate);
  }
  return AddSound(std::move(item));
}

std::int32_t TOALSoundSystem::LoadOGGStream(std::istream& stream, bool loop, bool stream_data,
                                            std::int32_t volume_group, const std::string& callback,
                                            const std::string& name) {
  std::string bytes = read_all(stream);
  auto item = std::make_unique<TOAL_SoundItem>();
  item->VolumeID = volume_group;
  // A stream ignores the loop request and plays once.
  item->Loop = stream_data ? false : loop;
  if (!Real()) {
    item->length = OggVorbisLength(bytes);
    if (item->length < 0) {
      log_refused(name, "no Ogg Vorbis stream");
      return -1;
    }
    item->Streamed = stream_data;
    item->Callback = callback;
    return AddSound(std::move(item));
  }
  item->Real = true;
  std::string fault;
  if (stream_data) {
    auto s = std::make_unique<TOAL_OGGStream>(std::move(bytes));
    if (!s->reader.Open(fault)) {
      log_refused(name, fault);
      return -1;  // the stream object goes here, the caller's input stream stays the caller's
    }
    s->FFormat = s->reader.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    s->FCallback = callback;
    item->length = s->reader.Seconds();
    item->OGGStream = std::move(s);
    alGenBuffers(4, item->Buffer);
    return AddSound(std::move(item));
  }
  TPcmSound pcm;
  if (!DecodeOggVorbis(bytes, pcm, fault)) {
    log_refused(name, fault);
    return -1;
  }
  item->length = double(pcm.data.size()) / (pcm.rate * pcm.channels * 2);
  alGenBuffers(1, item->Buffer);
  alBufferData(item->Buffer[0], format_of(pcm.channels, 16), pcm.data.data(), ALsizei(pcm.data.size()), pcm.rate);
  return AddSound(std::move(item));
}

// Picks the first source that is stopped or unused; paused ones stay reserved. Gives -1 when all
// are busy, and PlaySound then returns without playing.
std::int32_t TOALSoundSystem::GetFreeSource(TOAL_SoundItem& item) {
  for (std::int32_t i = 0; i < std::int32_t(FSources.size()); ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(FSources[std::size_t(i)], AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED && state != AL_INITIAL) continue;
    // The last user may still name this source; without this its StopSound or volume change would
    // hit the new sound.
    for (auto& s : FSounds)
      if (s->SourceID == i) s->SourceID = -1;
    item.SourceID = i;
    return i;
  }
  return -1;
}

// The source is stopped (or has never played), so every queued buffer counts as processed.
void TOALSoundSystem::RemoveBuffers(std::int32_t source) {
  const ALuint src = FSources[std::size_t(source)];
  ALint type = 0, processed = 0;
  alGetSourcei(src, AL_SOURCE_TYPE, &type);
  if (type != AL_STREAMING) return;
  alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(src, 1, &b);
    if (b == 0) break;
  }
}

void TOALSoundSystem::PlaySound(std::int32_t id) {
  TOAL_SoundItem* s = GetSound(id);
  if (!s) return;
  if (!s->Real) {
    // Resuming shifts the start back: paused at 3 s and resumed at clock 100, start is 97 and the
    // position goes on from 3.
    s->start = Now() - (s->paused_at >= 0 ? s->paused_at : 0);
    s->started = true;
    s->paused_at = -1;
    s->State = ssPlay;
    return;
  }
  if (!EnsureSources()) return;
  if (s->SourceID >= 0) {
    ALint state = AL_STOPPED;
    alGetSourcei(FSources[std::size_t(s->SourceID)], AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) {
      alSourcePlay(FSources[std::size_t(s->SourceID)]);
      s->State = ssPlay;
      return;
    }
    // Stopping marks the queued buffers as processed, which RemoveBuffers needs to take them off.
    alSourceStop(FSources[std::size_t(s->SourceID)]);
  } else if (GetFreeSource(*s) < 0) {
    return;
  }
  const ALuint src = FSources[std::size_t(s->SourceID)];
  RemoveBuffers(s->SourceID);
  // Setting buffer 0 also clears the source's type, so a source that streamed can take a single
  // buffer and the reverse.
  alSourcei(src, AL_BUFFER, 0);
  alSourcef(src, AL_GAIN, Volume(s->VolumeID));
  if (s->OGGStream) {
    for (ALuint b : s->Buffer)
      if (s->OGGStream->FillBuffer(b)) alSourceQueueBuffers(src, 1, &b);
    // The source may still carry the flag of its last sound, and a looping queue would give no
    // buffers back for refilling.
    alSourcei(src, AL_LOOPING, AL_FALSE);
  } else {
    alSourcei(src, AL_BUFFER, ALint(s->Buffer[0]));
    alSourcei(src, AL_LOOPING, s->Loop ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(src);
  s->State = ssPlay;
}

// For a real sound whose source is paused this call resumes it; a timed one is resumed by
// PlaySound only.
void TOALSoundSystem::PauseSound(std::int32_t id) {
  TOAL_SoundItem* s = GetSound(id);
  if (!s) return;
  if (!s->Real) {
    if (!SoundPlaying(id)) return;
    s->paused_at = Now() - s->start;
    s->started = false;
    s->State = ssPause;
    return;
  }
  s->State = ssPause;
  if (s->SourceID < 0) return;
  const ALuint src = FSources[std::size_t(s->SourceID)];
  ALint state = AL_STOPPED;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED)
    alSourcePlay(src);
  else
    alSourcePause(src);
}

void TOALSoundSystem::StopSound(std::int32_t id) {
  TOAL_SoundItem* s = GetSound(id);
  if (!s) return;
  // With ssStop set, neither Tick nor CheckBuffers runs the callback: it reports a natural end,
  // not a stop by request.
  s->State = ssStop;
  s->started = false;
  s->paused_at = -1;
  if (s->Real && s->SourceID >= 0) alSourceStop(FSources[std::size_t(s->SourceID)]);
}

// A paused real sound counts as playing, a paused timed one does not. A looping timed sound goes
// on until it is paused or stopped.
bool TOALSoundSystem::SoundPlaying(std::int32_t id) const {
  const TOAL_SoundItem* s = GetSound(id);
  if (!s) return false;
  if (!s->Real) return s->started && (s->Loop || Now() - s->start < s->length);
  if (s->SourceID < 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(FSources[std::size_t(s->SourceID)], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void TOALSoundSystem::FreeSound(std::int32_t id) {
  const auto it = std::find_if(FSounds.begin(), FSounds.end(), [id](const auto& s) { return s->SoundID == id; });
  if (it == FSounds.end()) return;
  TOAL_SoundItem& s = **it;
  if (s.Real) {
    if (s.SourceID >= 0) {
      const ALuint src = FSources[std::size_t(s.SourceID)];
      // OpenAL refuses to delete a buffer still attached to a source, so stopping, unqueuing and
      // detaching come before alDeleteBuffers.
      alSourceStop(src);
      RemoveBuffers(s.SourceID);
      alSourcei(src, AL_BUFFER, 0);
    }
    alDeleteBuffers(s.OGGStream ? 4 : 1, s.Buffer);
  }
  FSounds.erase(it);
}

void TOALSoundSystem::Clear() {
  while (!FSounds.empty()) FreeSound(FSounds.back()->SoundID);
}

double TOALSoundSystem::Length(std::int32_t id) const {
  const TOAL_SoundItem* s = GetSound(id);
  return s ? s->length : -1;
}

TOAL_SoundState TOALSoundSystem::State(std::int32_t id) const {
  const TOAL_SoundItem* s = GetSound(id);
  return s ? s->State : ssStop;
}

std::int32_t TOALSoundSystem::SourceOf(std::int32_t id) const {
  const TOAL_SoundItem* s = GetSound(id);
  return s ? s->SourceID : -1;
}

// Stores the gain for later plays and sends it at once to sources held by sounds of this group. A
// group out of range is ignored, and Volume answers 1.0 for it.
void TOALSoundSystem::UpdateVolume(std::int32_t group, float gain) {
  if (group < 0 || group >= kVolumeGroups || FVolumes[group] == gain) return;
  FVolumes[group] = gain;
  for (const auto& s : FSounds)
    if (s->Real && s->VolumeID == group && s->SourceID >= 0)
      alSourcef(FSources[std::size_t(s->SourceID)], AL_GAIN, gain);
}

float TOALSoundSystem::Volume(std::int32_t group) const {
  return group < 0 || group >= kVolumeGroups ? 1.0f : FVolumes[group];
}

float TOALSoundSystem::SourceGain(std::int32_t id) const {
  const TOAL_SoundItem* s = GetSound(id);
  if (!s || !s->Real || s->SourceID < 0) return -1;
  ALfloat g = -1;
  alGetSourcef(FSources[std::size_t(s->SourceID)], AL_GAIN, &g);
  return g;
}

void TOALSoundSystem::Tick(double seconds) {
  FTime += seconds;
  // Acts only once more than 0.05 s have gathered: with steps of 0.02 that is the third call. The
  // rest is dropped, not carried over.
  if (FTime <= 0.05) return;
  FTime = 0;
  for (std::size_t i = FSounds.size(); i-- > 0;) {
    TOAL_SoundItem& s = *FSounds[i];
    if (s.OGGStream && s.SourceID >= 0) {
      CheckBuffers(s);
    } else if (s.Streamed && s.State == ssPlay && !SoundPlaying(s.SoundID)) {
      s.State = ssStop;
      RunCallback(s.Callback);
    }
  }
}

// Replaces each %data, in either letter case, with OAL_SSSTOP: Done(%Data) becomes
// Done(OAL_SSSTOP). Offsets found in the lowered copy are used on the original, so lowering must
// keep the length.
void TOALSoundSystem::RunCallback(const std::string& callback) {
  if (callback.empty() || !ToLua) return;
  const std::string lower = foundation::lower(callback);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = lower.find("%data"); at != std::string::npos; at = lower.find("%data", from)) {
    out += callback.substr(from, at - from) + "OAL_SSSTOP";
    from = at + 5;
  }
  ToLua(out + callback.substr(from));
}

void TOALSoundSystem::CheckBuffers(TOAL_SoundItem& item) {
  const ALuint src = FSources[std::size_t(item.SourceID)];
  ALint processed = 0, state = AL_STOPPED;
  alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(src, 1, &b);
    if (b == 0) break;
    // The stream has ended: the buffer stays off the queue, and the source stops by itself when
    // the rest have played.
    if (!item.OGGStream->FillBuffer(b)) continue;
    alSourceQueueBuffers(src, 1, &b);
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    // If the refill came too late the source has stopped on its own and needs a new start; a
    // stopped item is left alone.
    if (item.State == ssPlay && state != AL_PLAYING && state != AL_PAUSED) alSourcePlay(src);
  }
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return;
  if (item.State == ssStop) return;
  item.State = ssStop;
  RunCallback(item.OGGStream->FCallback);
}

}  // namespace media
