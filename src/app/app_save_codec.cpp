/*
 * Answers the choice of save format with the NRBF codec.
 */
#include "app/app_save_codec.h"

#include "persist/nrbf_save_codec.h"

namespace App {

ADV::Manager::SaveCodec AppSaveCodec() { return ADV::Manager::NrbfSaveCodec(); }

}  // namespace App
