#include "app/app_save_codec.h"

#include "persist/json_save_codec.h"

namespace App {

ADV::Manager::SaveCodec AppSaveCodec() { return ADV::Manager::JsonSaveCodec(); }

}  // namespace App
