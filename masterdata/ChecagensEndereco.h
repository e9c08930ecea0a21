#pragma once
// The address fields that the partner, address and postal-code registers check alike: the state
// box and its city, and the country box. A box's text is written back as the statements use it
// (apostrophes blanked, blank-padded and cut to its width); the window words its own refusals.
// Errors of the reads are raised to the caller's guard.

class QComboBox;
class QLineEdit;

namespace zq {

// The state written back; true when it is a registered state.
bool AplicaEstado(QComboBox &estado);
// True when the city is registered under the state of the box (as written back).
bool CidadeDoEstado(const QComboBox &estado, const QLineEdit &cidade);
// The country written back; true when it is a registered country.
bool AplicaPais(QComboBox &pais);

}   // namespace zq
