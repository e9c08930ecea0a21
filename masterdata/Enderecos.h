#pragma once
// The alternative addresses of a partner (SUPAENDR) as their register reads and writes them, and
// the grid that shows them below the partner's main address "00" (its SUPAEMPR row). Plain
// functions: no widget.
//
// An address is keyed by the partner's type and code and a two-character number, blank-padded
// ("1" is "1 ", another number than "01").

#include <QString>

namespace zq::enderecos {

inline constexpr int LarguraNumeroEndereco = 2;
inline const QString EnderecoPrincipal = QStringLiteral("00");

// One address as the register writes it, every text already normalised by the window; the
// street number and the postal code are texts of digits.
struct RegistroEndereco {
    QString tipo, codigo, numeroEndereco;
    QString rua, numero, complemento, bairro, cep, cidade, estado, pais;
    QString cnpj;   // 14 digits; the column gets "0" in front
    QString cpf;    // 11 digits
    QString inscricaoEstadual;
};

// "F" for a person (no CNPJ, a CPF), else " ".
QString IndicadorDocumento(const QString &cnpj, const QString &cpf);

// --- reads
QString LeituraEndereco(const QString &tipo, const QString &codigo, const QString &numero);
// The partner's addresses beyond 'numero' (proximo: greater, ascending; else smaller,
// descending), the nearest first.
QString LeituraVizinhoEndereco(bool proximo, const QString &tipo, const QString &codigo, const QString &numero);
// Another address of the partner (not 'numero') with this CNPJ (14 digits) and kind " ".
QString LeituraCNPJDuplicadoEndereco(const QString &tipo, const QString &codigo, const QString &numero, const QString &cnpj);
// Another address of the partner with this CPF (11 digits) and kind "F".
QString LeituraCPFDuplicadoEndereco(const QString &tipo, const QString &codigo, const QString &numero, const QString &cpf);
// The grid: the main address as number "00" and the alternative ones, ordered by number; the
// columns NUM_ENDER, RUA_AV, NRO, COMPL, BAIRRO_DIST, CEP, CIDADE, ESTADO, PAIS, CGC, CPF,
// INSC_EST.
QString LeituraGradeEnderecos(const QString &tipo, const QString &codigo);
// The address-number pick list: Codigo and Nome (the city).
QString ListaEnderecos(const QString &tipo, const QString &codigo);

// --- writes
QString InsereEndereco(const RegistroEndereco &r);
// Every column but the key.
QString AlteraEndereco(const RegistroEndereco &r);
QString ExcluiEndereco(const QString &tipo, const QString &codigo, const QString &numero);
// The delete guard: the partner's shipping orders delivered to this address (TITULOS).
QString GuardaExclusao(const QString &tipo, const QString &codigo, const QString &numero);

}   // namespace zq::enderecos
