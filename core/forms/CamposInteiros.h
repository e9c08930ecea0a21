#pragma once
// No field keeps half of a character. A line edit counts its maximum length in UTF-16 units, and
// a character beyond U+FFFF (an emoji) is two of them: typed or pasted into a field's last free
// place, Qt would keep its first half alone. The form kit keeps one rule for every line edit of
// the program (registered with the kit or not: the login's, a picker's filter, a dialog's): what
// an edit, a paste or a text set by the program leaves in the field never holds a lone half. An
// edit that would leave one is refused: the field stays as it was, its text, selection, caret and
// undo history (an emoji typed over a selection leaves the selection in place); of a pasted text,
// what fits in whole characters then goes in as an edit of its own, once the event loop runs. A
// text the program sets keeps what fits in whole characters.
//
// The rule is an application-wide filter, installed as the application object is made with the
// modal windows' one (core/forms/JanelasModais.h): a line edit about to be shown gets the kit's
// validator, unless it has one of its own (a spin box's) or an input mask
// (CampoMascara, digits only). Cuts of typed text by the program go through CortaInteiro
// (core/db/Conversoes.h).

namespace zq {

// Installs the rule's filter on the application object, once.
void InstalaCamposInteiros();

}   // namespace zq
