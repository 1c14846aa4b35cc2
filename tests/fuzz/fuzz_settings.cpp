// The settings file: decoding a record of any length, and loading it from the drive; what is
// decoded encodes to a whole record that decodes to the same bytes again.
#include "fuzz_drive.h"
#include "launchr/data/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  const launchr::SettingsRecord record = launchr::DecodeSettingsRecord(data, size);
  const launchr::SettingsBytes bytes = launchr::EncodeSettingsRecord(record);
  const launchr::SettingsBytes again =
      launchr::EncodeSettingsRecord(launchr::DecodeSettingsRecord(bytes.data(), bytes.size()));
  fuzz::Require(bytes == again);
  launchr::SaverSeconds(record);
  launchr::AlarmMomentOf(record);
  fuzz::PutFile(launchr::kSettingsFileName, data, size);
  launchr::LoadSettings();
  launchr::SaverSeconds(launchr::Settings);
  return 0;
}
