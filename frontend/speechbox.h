// The speech box of the game screen: the caption of the line being spoken
// in the speech label and the speaker's face, with its talking frames, in
// the face element (the elements the interface binds with KQ_XICHT_SET).
#pragma once

#include <string>

namespace render {
class TPANX_Element;
class TPANX_Label;
}  // namespace render

namespace frontend {

// The speech label's text: the coloured name, a carriage return and the
// caption (world::lvypis_name, lvypis_text), every "^" turned into "#C".
std::u16string SpeechBoxText();
// Once a drawn frame: the label shows the text (hidden while it is empty);
// the speaker's face goes into the face texture shown by the face element,
// which is hidden while no person speaks.  Either element may be missing.
void SpeechBoxDraw(render::TPANX_Element* face, render::TPANX_Label* say);
// Frees the face layer and texture (leaving the game screen).
void SpeechBoxFree();

}  // namespace frontend
