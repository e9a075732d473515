/*
 * Builds the command handlers and passes their ownership to the manager. Since one Message, Movie
 * or Pause object serves all the lines of its keyword, the waits these classes hold as fields
 * outlast a single call, and a new wait replaces the old one. Several handlers work together
 * through state on the manager: message and scene share the mark of a continued text, select and
 * scene the remembered choices, and select and lwrk the local work values.
 */
#include "commands/plugins.h"

#include <memory>

#include "commands/call_script.h"
#include "commands/cancel_skipping.h"
#include "commands/disable_input.h"
#include "commands/else.h"
#include "commands/enable_input.h"
#include "commands/end_if.h"
#include "commands/end_replay.h"
#include "commands/execute.h"
#include "commands/gen3/disable_mouse_cursor.h"
#include "commands/gen3/disable_window.h"
#include "commands/gen3/enable_mouse_cursor.h"
#include "commands/gen3/enable_window.h"
#include "commands/gen3/initialize_selected_item.h"
#include "commands/gen3/register_kana_temporarily.h"
#include "commands/gflg.h"
#include "commands/gwrk.h"
#include "commands/if.h"
#include "commands/import.h"
#include "commands/jump.h"
#include "commands/lflg.h"
#include "commands/lwrk.h"
#include "commands/message.h"
#include "commands/movie.h"
#include "commands/pause.h"
#include "commands/preload_bitmap.h"
#include "commands/select.h"
#include "commands/title.h"
#include "commands/wait.h"
// backgrounds, transitions, films and effects
#include "commands/bg.h"
#include "commands/film.h"
#include "commands/flash.h"
#include "commands/gen3/blackout.h"
#include "commands/gen3/fade_film.h"
#include "commands/gen3/whiteout_by_sa.h"
#include "commands/quake.h"
#include "commands/quake_ex.h"
#include "commands/scene.h"
#include "interpreter/adv_manager.h"
// Sound.
#include "commands/bgm.h"
#include "commands/gen3/suspend_bgm.h"
#include "commands/plan_to_play_voice.h"
#include "commands/se.h"
#include "commands/stream_se.h"
#include "commands/voice.h"
// Character sprites.
#include "commands/bustshot.h"
#include "commands/gen3/animate_sprite.h"
#include "commands/gen3/draw_sprite.h"
#include "commands/gen3/fade_sprite.h"
#include "commands/gen3/float_bustshot.h"
#include "commands/gen3/register_route_info.h"
#include "commands/gen3/scroll_sprite_continuously.h"
#include "commands/gen3/start_movement_of_bs_by_route_info.h"
#include "commands/gen3/stop_bustshot_floating.h"

namespace ADV::Commands {

// The choice names must outlive the handlers, since Select keeps the pointer and reads the names
// at each answer; a null pointer means there are none.
void LoadPlugins(ADV::Manager::ADVManager& manager, const PluginOptions& options) {
  // The parameter is generic because each make_unique returns a different pointer type. Moving it
  // on hands the handler over, so nothing is left to free here.
  auto add = [&manager](auto handler) { manager.Register(std::move(handler)); };
  add(std::make_unique<Extra::Import>());
  add(std::make_unique<Gen3::DisableMouseCursor>());
  add(std::make_unique<Gen3::DisableWindow>());
  add(std::make_unique<Gen3::EnableMouseCursor>());
  add(std::make_unique<Gen3::EnableWindow>());
  add(std::make_unique<Gen3::InitializeSelectedItem>());
  add(std::make_unique<Gen3::RegisterKanaTemporarily>());
  // Registered although it has no effect, so that its keyword has a handler that simply continues.
  add(std::make_unique<PreloadBitmap>());
  add(std::make_unique<CallScript>());
  add(std::make_unique<CancelSkipping>());
  add(std::make_unique<Else>());
  add(std::make_unique<EndIf>());
  add(std::make_unique<Execute>());
  add(std::make_unique<Gflg>(options.characterFlagNumbers));
  add(std::make_unique<Gwrk>());
  add(std::make_unique<If>());
  add(std::make_unique<Jump>());
  add(std::make_unique<Lflg>());
  // Writes to the same values as Select, which puts a remembered answer at index 0, so a script
  // that stores something there can lose it at a choice.
  add(std::make_unique<Lwrk>());
  add(std::make_unique<Message>());
  add(std::make_unique<Movie>());
  add(std::make_unique<Pause>());
  add(std::make_unique<Title>());
  add(std::make_unique<Select>(options.choiceNames));
  // Character sprites.
  add(std::make_unique<Bustshot>());
  add(std::make_unique<Gen3::AnimateSprite>());
  add(std::make_unique<Gen3::DrawSprite>());
  add(std::make_unique<Gen3::FadeSprite>());
  add(std::make_unique<Gen3::FloatBustshot>());
  add(std::make_unique<Gen3::RegisterRouteInfo>());
  add(std::make_unique<Gen3::ScrollSpriteContinuously>());
  add(std::make_unique<Gen3::StartMovementOfBSByRouteInfo>());
  add(std::make_unique<Gen3::StopBustshotFloating>());
  add(std::make_unique<Wait>());
  add(std::make_unique<EnableInput>());
  add(std::make_unique<DisableInput>());
  add(std::make_unique<EndReplay>());
  // backgrounds, transitions, films and effects
  add(std::make_unique<Bg>());
  // Outside a rebuild it empties the choices Select has collected, and it ends a message's
  // continued text, so the next message uses its own name and log entry.
  add(std::make_unique<Scene>());
  add(std::make_unique<Film>());
  add(std::make_unique<Flash>());
  add(std::make_unique<Quake>());
  // Starts its shake through the static Quake::Start, so it does not depend on the Quake object
  // above.
  add(std::make_unique<QuakeEx>());
  add(std::make_unique<Gen3::Blackout>());
  add(std::make_unique<Gen3::WhiteoutBySA>());
  add(std::make_unique<Gen3::FadeFilm>());
  // Sound.
  add(std::make_unique<Gen3::SuspendBGM>());
  add(std::make_unique<Bgm>());
  add(std::make_unique<SE>());
  add(std::make_unique<StreamSE>());
  add(std::make_unique<Voice>());
  // Adds planned files to a list on the manager once loading has ended, so it needs no pointer to
  // the Voice handler.
  add(std::make_unique<PlanToPlayVoice>());
}

}  // namespace ADV::Commands
