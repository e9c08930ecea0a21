#pragma once
// The partner table SUPAEMPR as the partner register reads it: the row of a key, browsing in
// code order within a type, the next free code, the reads of the field checks (status, country,
// account, representative, duplicate documents) and the lists of the window; and the small text
// rules of its fields. Plain functions: no widget.
//
// Codes are 5-digit texts with leading zeros, so text order and numeric order agree and every
// comparison of codes is a text comparison.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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
// A number column (street number, postal code) as the 5- or 8-digit text of its field; NULL
// or a negative value gives zeros.
QString NumeroEmDigitos(const QVariant &valor, int largura);
// "YYYYMMDD" as "DDMMYYYY" when it is a valid date; empty otherwise.
QString DataDoBanco(const QString &aaaammdd);

// --- the register's reads
// The row of a key (every column).
QString LeituraEmpresa(const QString &tipo, const QString &codigo);
// The partners of the type beyond 'codigo' (proximo: greater, ascending; else smaller,
// descending), the nearest first; inclusivo: the code itself too.
QString LeituraVizinhoEmpresa(bool proximo, const QString &tipo, const QString &codigo, bool inclusivo);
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

// --- writes
// One partner as the register writes it, every text already normalised by the window; the
// numbers (street number, postal codes) are texts of digits, the dates "YYYYMMDD".
struct RegistroEmpresa {
    QString tipo, codigo;
    QString cnpj;   // 14 digits; the column gets "0" in front
    QString cpf;    // 11 digits
    QString razaoSocial, nomeAbrev, representante, conta, status;
    QString indicadorDocumento;   // " " with a CNPJ, "F" without one
    QString inscricaoEstadual, inscricaoMunicipal;
    QString rua, numero, complemento, bairro, cep, cidade, estado;
    QString nomeContato[3], foneContato[3], celularContato[3], faxContato[2];
    QString dataAtualizacao, dataCadastro;
    QString cepPostal, caixaPostal, observacoes, pais;
};
// The insert of the 37 columns (AEMPR_DILI two blanks).
QString InsereEmpresa(const RegistroEmpresa &r);
// The change of every column but the key, AEMPR_DILI and AEMPR_DT_CADASTRO.
QString AlteraEmpresa(const RegistroEmpresa &r);

// --- delete and associated data
// One read or statement on a table of the suite that this installation may lack.
struct ComandoTabela {
    QString tabela;
    QString sql;
};
// The delete guard: one count aliased TITULOS per table and pair of columns that name the
// partner, in their order; the depositor's storage locations among them.
QList<ComandoTabela> GuardasExclusaoEmpresa(const QString &tipo, const QString &codigo);
// The delete of the partner: SUPAEMPR first, then its rows in the nine tables that go with it.
QList<ComandoTabela> ExclusoesEmpresa(const QString &tipo, const QString &codigo);
// The associated-data test: the suite's summary view (COD_REG_TABELA, NRO_REG_TABELA) ...
QString LeituraResumoAssociados(const QString &tipo, const QString &codigo);
// ... and the counts (NRO_REG_TABELA) of the financial documents and bank movements, and of the
// services and shipping orders.
QString LeituraAssociadosFinanceiro(const QString &tipo, const QString &codigo);
QString LeituraAssociadosLogistica(const QString &tipo, const QString &codigo);
inline const QString TextoDadosAssociados =
    QStringLiteral("O Registro em questão possui dados associados \n\re qualquer alteração em dados cadastrais poderá "
                   "\n\r invalidar informações contábeis, fiscais, legais e tributárias.");
// The change history of a partner (AUDAEMPR) for the history viewer.
QString LeituraHistorico(const QString &tipo, const QString &codigo);

// --- the window's lists
QString ListaStatus();      // ASTEM_CODIGO, in order
QString ListaPaises();      // PAIS, in order
// The representative pick list: Codigo and Nome.
QString ListaRepresentantes();

}   // namespace zq::empresas
