#pragma once
// The partner table SUPAEMPR as the partner register reads it: the row of a key, browsing in
// code order within a type, the next free code, the reads of the field checks (status, country,
// account, representative, duplicate documents) and the lists of the window; and the small text
// rules of its fields. Plain functions: no widget.
//
// Codes are 5-digit texts with leading zeros, so text order and numeric order agree and every
// comparison of codes is a text comparison.

#include <QString>

namespace zq::dao {
class Database;
}

namespace zq::empresas {

// Widths of the columns the checks compare.
inline constexpr int LarguraTipo = 1;
inline constexpr int LarguraCodigo = 5;
inline constexpr int LarguraCNPJ = 14;   // the digits; the column holds "0" and these
inline constexpr int LarguraCPF = 11;
inline constexpr int LarguraStatus = 2;
inline constexpr int LarguraPais = 2;
inline constexpr int LarguraConta = 10;
inline constexpr int LarguraNumero = 5;

// --- text rules of the fields
// The last n digits of a field: apostrophes blanked, trimmed, zeros in front, the last n
// characters ("12" gives "00012").
QString UltimosDigitos(const QString &texto, int n);
// The code as the look-up accepts it: digits only, 1 to 99999; false for anything else
// ("1,5", "1e2", "-5", "1A", "0"). 'codigo' gets the 5-digit form.
bool CodigoValido(const QString &texto, QString *codigo);
// A street number: digits only, 0 to 99999; empty is "00000". 'numero' gets the 5-digit form.
bool NumeroValido(const QString &texto, QString *numero);
// The text the state-registration checker gets: "P" and the digits for an SP rural producer's
// registration typed with its "P" ("P01100424.3/002"), else the digits when it holds any, else
// the trimmed text ("ISENTO").
QString InscricaoParaConferir(const QString &inscricao);
// "YYYYMMDD" as "DDMMYYYY" when it is a valid date; empty otherwise.
QString DataDoBanco(const QString &aaaammdd);

// --- the register's reads
// The row of a key (every column).
QString LeituraEmpresa(const QString &tipo, const QString &codigo);
// The partners of the type beyond 'codigo' (proximo: greater, ascending; else smaller,
// descending), the nearest first; inclusivo: the code itself too.
QString LeituraVizinho(bool proximo, const QString &tipo, const QString &codigo, bool inclusivo);
// The highest code and the number of codes of a type, both aliased NOVAEMPRESA.
QString LeituraMaiorCodigo(const QString &tipo);
QString LeituraQuantidadeCodigos(const QString &tipo);
// The highest free code of a type below its highest taken one (aliased NOVAEMPRESA): the code
// just below each taken code that has no partner right below it, the largest of them.
QString LeituraMaiorCodigoLivre(const QString &tipo);
// The code "No&va Empresa" proposes for a type (blank or other than C, D, T counts as "C"):
// "00001" for a type without partners, the highest code plus one without leading zeros while
// that stays below 99999, else the highest free code (5 digits), or "99999" when every code is
// taken. Reads through 'banco'; its errors are the caller's.
QString ProximoCodigo(dao::Database &banco, const QString &tipo);

// --- the field checks' reads
QString LeituraStatus(const QString &status);                  // ASTEM_DESCRICAO
QString LeituraPais(const QString &pais);                      // PAIS
QString LeituraPaisEmpresa(const QString &tipo, const QString &codigo);   // AEMPR_PAIS AS PAIS
// Another partner of the type (not 'codigo') with this CNPJ (14 digits) and kind " ".
QString LeituraCNPJDuplicado(const QString &tipo, const QString &codigo, const QString &cnpj);
// Another partner of the type with this CPF (11 digits) and kind "F".
QString LeituraCPFDuplicado(const QString &tipo, const QString &codigo, const QString &cpf);
// CODIGOCONTA, DESCRICAO and GRUPO of a postable account in use of the company's chart.
QString LeituraConta(const QString &empresa, const QString &plano, const QString &conta);
// AEMPR_NOME_ABREV and AEMPR_STATUS of a representative.
QString LeituraRepresentante(const QString &codigo);

// --- the window's lists
QString ListaStatus();      // ASTEM_CODIGO, in order
QString ListaPaises();      // PAIS, in order
// The representative pick list: Codigo and Nome.
QString ListaRepresentantes();

}   // namespace zq::empresas
