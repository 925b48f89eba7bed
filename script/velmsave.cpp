#include "script/velmsave.h"

#include "foundation/ufiles.h"

namespace script {

// Until the state writer is built: a file that names its format and holds
// no state, so that a save always carries its velm.txt.
void VELM_save_state(const std::string& file) {
  foundation::tsoubor f;
  foundation::otevri_soubor_pro_zapis(f, file);
  foundation::zapis_radek(f, "VELM_STATE");
  foundation::zapis_radek(f, "END_OF_VELM_STATE");
  foundation::zavri_soubor(f);
}

void VELM_load_state(const std::string&) {}

}  // namespace script
