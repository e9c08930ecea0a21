#pragma once
// The postal-code directory CEP: the statements of its register, the reads of the state and
// city checks, and the import of the whole directory from the fixed-width file "CEP.TXT".
// Plain functions: no widget.
//
// Every statement quotes the postal code as 8-character text; the register writes every column
// blank-padded to its width with apostrophes blanked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zq::cep {

// The column widths of CEP.
inline constexpr int LarguraCEP = 8;
inline constexpr int LarguraEndereco = 80;
inline constexpr int LarguraTipoLogr = 20;
inline constexpr int LarguraComplemento = 55;
inline constexpr int LarguraBairro = 55;
inline constexpr int LarguraCidade = 55;
inline constexpr int LarguraUF = 2;
// GRLAMUNI compares the city blank-padded and cut to this width.
inline constexpr int LarguraMunicipio = 30;

// A postal code as the register keeps it: apostrophes blanked, trimmed, zero-padded on the left
// to 8 ("123" gives "00000123").
QString CodigoCEP(const QString &valor);
// The code as the grid shows it: "12345-678".
QString CEPFormatado(const QString &cep);

// One row of CEP as the register's fields hold it.
struct RegistroCEP {
    QString cep;
    QString endereco;
    QString tipoLogr;
    QString complemento;
    QString bairro;
    QString cidade;
    QString uf;
};

// --- the register
QString LeituraCEP(const QString &cep);
QString InsereCEP(const RegistroCEP &r);
// ENDERECO, TIPOLOGR, COMPLEMENTO, CIDADE, BAIRRO and UF of the code.
QString AlteraCEP(const RegistroCEP &r);
QString ExcluiCEP(const QString &cep);
// The delete guard: the companies, units and partner main addresses that use the code, each
// one count aliased TITULOS. SUPAEMPR keeps the code as a number and is compared as one.
QStringList GuardasExclusaoCEP(const QString &cep);
// The rows beyond 'cep' (proximo: greater, ascending; else less, descending).
QString LeituraVizinhoCEP(bool proximo, const QString &cep);
// The grid: the codes that begin with 'prefixo' (taken literally), ordered by code.
QString LeituraGradeCEP(const QString &prefixo);

// --- states and cities
QString ListaEstados();                                        // UNIDADE_FEDERACAO, in order
QString LeituraEstado(const QString &uf);                      // blank-padded and cut to 2
QString LeituraMunicipio(const QString &uf, const QString &cidade);   // the city cut to 30
// The city pick list (Codigo = MUNICIPIO, Nome = UNIDADE_FEDERACAO), restricted to the state
// unless it is blank, ordered by state and city.
QString ListaCidades(const QString &uf);

// --- the import
// One line of "CEP.TXT": characters 1-8 the code, 9-28 the district, 29-58 the street, 59-88
// the city, 89-90 the state; apostrophes made blanks; a shorter line gives shorter values.
struct LinhaCEP {
    QString cep;
    QString bairro;
    QString endereco;
    QString cidade;
    QString uf;
};

struct ArquivoCEP {
    QList<LinhaCEP> linhas;   // the lines to import, in file order
    int rejeitadas = 0;       // lines whose code is not 8 digits, and repeated codes
};

// Reads the whole file (code page 1252, one byte one character, lines ended by CR LF, LF or CR).
// A line is kept when its code is 8 digits and was not seen on an earlier line.
ArquivoCEP LeArquivoCEP(const QByteArray &conteudo);
// The insert of one line: CEP, ENDERECO, BAIRRO, CIDADE and UF.
QString InsereLinhaCEP(const LinhaCEP &l);

enum class StatusImportacao {
    DiretorioInvalido,   // the folder does not exist; nothing done
    ArquivoAusente,      // no "CEP.TXT" in it; nothing done
    Importado,           // the table now holds exactly the lines kept
    Falhou,              // the database refused: everything rolled back, the old rows stay
};

struct ResultadoImportacao {
    StatusImportacao status = StatusImportacao::Importado;
    int importados = 0;
    int rejeitadas = 0;
};

inline const QString TextoDiretorioInvalido = QStringLiteral("Diretório de impressão inválido. Verifique e corrija");
inline const QString TextoArquivoAusente = QStringLiteral("Arquivo para importação de CEP não existe, verifique");
// "Importação concluída: 12 CEP(s) importado(s), 1 linha(s) rejeitada(s)."
QString TextoImportacaoConcluida(int importados, int rejeitadas);

// Replaces the directory with the file "CEP.TXT" of 'diretorio' (its name matched without
// regard to case). The whole file is read and checked first; then the delete of every row and
// the insert of every line kept run in one transaction. Each outcome shows its one box: the
// folder or file missing, the server's refusal (through the error handling, which may end the
// program), or the summary of the lines imported and rejected.
ResultadoImportacao ImportaCEP(const QString &diretorio);

}   // namespace zq::cep
