/*
 * Builds the column tables of the manifest window's two grids, each once, and turns an order into
 * the named values their cells read. Both tables take columns 2 to 15 from titulosComuns and
 * celulasComuns. Each adds its own two leading columns, its hidden sort keys and the sort rules
 * that point visible columns at those keys. RegistroOrdem supplies every name the cells read:
 * totals and dates as formatted text, and the "#" names as the sort keys. The lower table also
 * states how each of its rows prints as report lines.
 */
#include "shipping/GradesRomaneio.h"

#include "core/db/Conversoes.h"
#include "shipping/FormatosNumero.h"
#include "shipping/Romaneios.h"

namespace zq::romaneio {

namespace {

// The record's names of an order's values.
namespace valorOrdem {
// Plain names carry what a visible cell shows. RegistroOrdem fills each of them from the same
// OrdemRomaneio field.
const QString Romaneio = QStringLiteral("ROMANEIO");
const QString Ordem = QStringLiteral("NUMERO_OE");
const QString Emissao = QStringLiteral("EMISSAO");
const QString NotaFiscal = QStringLiteral("NUMERO_NFF");
const QString TipoCliente = QStringLiteral("TIPO_CLIENTE");
const QString Cliente = QStringLiteral("CLIENTE");
const QString NomeCliente = QStringLiteral("NOME_CLIENTE");
const QString UF = QStringLiteral("UF");
const QString Cidade = QStringLiteral("CIDADE");
const QString Bairro = QStringLiteral("BAIRRO");
const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Volumes = QStringLiteral("VOLUMES");
const QString Peso = QStringLiteral("PESO");
const QString Cubagem = QStringLiteral("CUBAGEM");
const QString TipoDepositante = QStringLiteral("TIPO_DEPOSITANTE");
const QString Depositante = QStringLiteral("DEPOSITANTE");
const QString NomeDepositante = QStringLiteral("NOME_DEPOSITANTE");
const QString Impresso = QStringLiteral("IMPRESSO");
const QString Confirmado = QStringLiteral("CONFIRMADO");
const QString Encerrado = QStringLiteral("ENCERRADO");
// The "#" names carry the hidden sort keys, taken from OrdemRomaneio's key methods rather than
// from the displayed text.
const QString ChaveEmissao = QStringLiteral("#EMISSAO");
const QString ChaveQuantidade = QStringLiteral("#QUANTIDADE");
const QString ChaveVolumes = QStringLiteral("#VOLUMES");
const QString ChavePeso = QStringLiteral("#PESO");
const QString ChaveCubagem = QStringLiteral("#CUBAGEM");
const QString ChaveImpresso = QStringLiteral("#IMPRESSO");
const QString ChaveConfirmado = QStringLiteral("#CONFIRMADO");
const QString ChaveEncerrado = QStringLiteral("#ENCERRADO");
}   // namespace valorOrdem

// Gross weight and cubage are formatted with three decimals; quantity and volumes use the shared
// integer format.
const QString FormatoPesoRomaneio = QStringLiteral("##,###,##0.000");
// Ten blanks, the width of "99/99/9999", so a missing date keeps the same width in the grid and
// the printed line as a real one.
const QString DataVaziaRomaneio(10, QLatin1Char(' '));

// An invalid date, such as one taken from a null timestamp, gives the ten blanks rather than empty
// text.
QString dataRomaneio(const QDate &d) { return d.isValid() ? TextoDataBarras(d) : DataVaziaRomaneio; }

// A hidden sort key: written, never widening its column.
CelulaLinha chaveOculta(int coluna, const QString &nome)
{
    // Hidden key columns hold text that only sorting reads, so they must not set the column's
    // width.
    return {.coluna = coluna, .valor = Campo(nome), .semAlargar = true};
}

// The titles of the columns both grids share.
void titulosComuns(TabelaColunas &t)
{
    // Titles begin at column 2 because columns 0 and 1 differ between the grids. The 14 entries
    // fill columns 2 to 15. The type and code columns (3, 4, 13, 14) have empty titles, and their
    // name columns carry "Cliente" and "Depositante".
    const auto Esq = Alinhamento::EsquerdaCentro, Cen = Alinhamento::CentroCentro, Dir = Alinhamento::DireitaCentro;
    const struct {
        const char *texto;
        Alinhamento alinhamento;
    } titulos[] = {
        {"Número NF", Esq}, {"", Cen},         {"", Esq},        {"Cliente", Esq}, {"UF", Cen},
        {"Municipio", Esq}, {"Bairro", Esq},   {"Quantidade", Dir}, {"Volumes", Dir}, {"Peso Bruto", Dir},
        {"Cubagem", Dir},   {"", Cen},         {"", Esq},        {"Depositante", Esq},
    };
    // Each title takes the next column, so the order of the array must match celulasComuns column
    // for column.
    int c = 2;
    for (const auto &titulo : titulos)
        t.titulo(0, c++, titulo.alinhamento, QString::fromUtf8(titulo.texto));
}

// The cells both grids share; the client's name column is sized for 50 blanks, or for the
// longest name when that is wider.
std::vector<CelulaLinha> celulasComuns()
{
    // Columns 2 to 15 in the same order as titulosComuns. The depositor's type and code use the
    // named constants because the window reads those two cells back.
    const auto Esq = Alinhamento::EsquerdaCentro, Cen = Alinhamento::CentroCentro, Dir = Alinhamento::DireitaCentro;
    return {{2, Esq, Campo(valorOrdem::NotaFiscal)},
            {3, Cen, Campo(valorOrdem::TipoCliente)},
            {4, Esq, Campo(valorOrdem::Cliente)},
            {.coluna = 5, .alinhamento = Esq, .valor = Campo(valorOrdem::NomeCliente),
             .medida = MedidaFixa(QString(50, QLatin1Char(' '))), .medidaMinima = true},
            {6, Cen, Campo(valorOrdem::UF)},
            {7, Esq, CampoAparado(valorOrdem::Cidade)},
            {8, Esq, CampoAparado(valorOrdem::Bairro)},
            {9, Dir, Campo(valorOrdem::Quantidade)},
            {10, Dir, Campo(valorOrdem::Volumes)},
            {11, Dir, Campo(valorOrdem::Peso)},
            {12, Dir, Campo(valorOrdem::Cubagem)},
            {ColunaTipoDepositante, Cen, Campo(valorOrdem::TipoDepositante)},
            {ColunaDepositante, Esq, Campo(valorOrdem::Depositante)},
            {15, Esq, Campo(valorOrdem::NomeDepositante)}};
}

// The four totals' keys from `coluna` on.
void chavesTotais(std::vector<CelulaLinha> &celulas, int coluna)
{
    // Pushes quantity, volumes, weight and cubage in that order at coluna to coluna+3: 17 to 20 in
    // the upper grid, 19 to 22 in the lower.
    for (const QString &nome : {valorOrdem::ChaveQuantidade, valorOrdem::ChaveVolumes, valorOrdem::ChavePeso, valorOrdem::ChaveCubagem})
        celulas.push_back(chaveOculta(coluna++, nome));
}

// The 21 columns: order at 0, issue date at 1, shared 2 to 15, the issue date key at 16 and the
// totals' keys at 17 to 20.
TabelaColunas montaCandidatas()
{
    const auto Esq = Alinhamento::EsquerdaCentro, Cen = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.grade(ColunasCandidatas, 1)
        .titulo(0, 0, Esq, QStringLiteral("Ordem de Exp."))
        .titulo(0, 1, Cen, QStringLiteral("Emissão"));
    titulosComuns(t);
    std::vector<CelulaLinha> celulas = {{ColunaOrdemCandidata, Esq, Campo(valorOrdem::Ordem)},
                                        {1, Cen, Campo(valorOrdem::Emissao), MedidaFixa(QStringLiteral("99/99/9999"))}};
    for (CelulaLinha &c : celulasComuns())
        celulas.push_back(std::move(c));
    celulas.push_back(chaveOculta(16, valorOrdem::ChaveEmissao));
    chavesTotais(celulas, 17);
    // No printed lines are given, so rows of this grid do not appear in the report.
    t.tipoLinha({LinhaCandidata, std::move(celulas), {}});
    // Text columns sort on their text (case-sensitive), the date and the totals on their keys.
    t.ordena(0, 0, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(2, 8, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(13, 15, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(1, 1, OrdemNumericaAsc, OrdemNumericaDesc, 16);
    // Each total sorts on its key eight columns to the right: quantity at 9 on 17, through cubage
    // at 12 on 20, matching chavesTotais(celulas, 17).
    for (int c = 9; c <= 12; ++c)
        t.ordena(c, c, OrdemNumericaAsc, OrdemNumericaDesc, c + 8);
    return t;
}

// "D-00012" as the report prints a type and a code: the two cells as they stand.
std::function<QString(const QStringList &)> tipoECodigo(int tipo, int codigo)
{
    // QStringList::value gives an empty string for a missing index, so a short row prints "-" with
    // whatever side exists. "D" and "00012" give "D-00012".
    return [tipo, codigo](const QStringList &c) { return c.value(tipo) + QLatin1Char('-') + c.value(codigo); };
}

// The 26 columns: manifest at 0, order at 1, shared 2 to 15, the three dates at 16 to 18, the
// totals' keys at 19 to 22 and the dates' keys at 23 to 25.
TabelaColunas montaOrdensRomaneio()
{
    const auto Esq = Alinhamento::EsquerdaCentro, Cen = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.grade(ColunasRomaneio, 1)
        .titulo(0, 0, Esq, QStringLiteral("Romaneio"))
        .titulo(0, 1, Esq, QStringLiteral("Ordem de Exp."));
    titulosComuns(t);
    t.titulo(0, 16, Cen, QStringLiteral("Impresso"))
        .titulo(0, 17, Cen, QStringLiteral("Confirmado"))
        .titulo(0, 18, Cen, QStringLiteral("Encerrado"));
    std::vector<CelulaLinha> celulas = {{ColunaRomaneio, Esq, Campo(valorOrdem::Romaneio)}, {ColunaOrdemNoRomaneio, Esq, Campo(valorOrdem::Ordem)}};
    for (CelulaLinha &c : celulasComuns())
        celulas.push_back(std::move(c));
    // A blank on each side of the date width keeps the three date columns apart.
    const MedidaCelula medidaData = MedidaFixa(QStringLiteral(" 99/99/9999 "));
    celulas.push_back({16, Cen, Campo(valorOrdem::Impresso), medidaData});
    celulas.push_back({17, Cen, Campo(valorOrdem::Confirmado), medidaData});
    celulas.push_back({18, Cen, Campo(valorOrdem::Encerrado), medidaData});
    chavesTotais(celulas, 19);
    celulas.push_back(chaveOculta(23, valorOrdem::ChaveImpresso));
    celulas.push_back(chaveOculta(24, valorOrdem::ChaveConfirmado));
    celulas.push_back(chaveOculta(25, valorOrdem::ChaveEncerrado));

    // The printed order: invoice, order, client type and code, client name, the four totals
    // right-aligned ending at 105, 119, 137 and 155 under their titles; UF, city and district;
    // depositor type and code and its name; an empty line.
    LinhaTabela ordem{LinhaNoRomaneio,
                      std::move(celulas),
                      {{.coluna = 1, .celula = 2, .titulo = QStringLiteral("NRO.NFF")},
                       {.coluna = 12, .celula = 1, .titulo = QStringLiteral("ORDEM EXP.")},
                       {.coluna = 23, .texto = tipoECodigo(3, 4), .titulo = QStringLiteral("CLIENTE")},
                       {.coluna = 31, .celula = 5},
                       {.coluna = 93, .celula = 9, .largura = 13, .titulo = QStringLiteral("QTD. EM PRODUTOS"), .colunaTitulo = 90},
                       {.coluna = 107, .celula = 10, .largura = 13, .titulo = QStringLiteral("VOLUMES")},
                       {.coluna = 121, .celula = 11, .largura = 17, .titulo = QStringLiteral("PESO BRUTO")},
                       {.coluna = 139, .celula = 12, .largura = 17, .titulo = QStringLiteral("CUBAGEM")}},
                      {{{.coluna = 31, .celula = 6, .titulo = QStringLiteral("UF")},
                        {.coluna = 34, .celula = 7, .titulo = QStringLiteral("CIDADE")},
                        {.coluna = 65, .celula = 8, .titulo = QStringLiteral("BAIRRO")}},
                       {{.coluna = 23, .texto = tipoECodigo(13, 14), .titulo = QStringLiteral("DEPOSITANTE")},
                        {.coluna = 31, .celula = 15}}}};
    // One empty line follows each row's three printed lines.
    ordem.brancasDepois = 1;
    t.tipoLinha(std::move(ordem));
    // Text columns sort on their text (case-sensitive), the totals and the dates on their keys.
    t.ordena(0, 8, OrdemTextoExatoDesc, OrdemTextoExatoAsc).ordena(13, 15, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    // Totals sort on their keys ten columns to the right: 9 on 19 through 12 on 22.
    for (int c = 9; c <= 12; ++c)
        t.ordena(c, c, OrdemNumericaAsc, OrdemNumericaDesc, c + 10);
    // The dates sort on their keys seven columns to the right: printed 16 on 23, confirmed 17 on
    // 24, closed 18 on 25.
    for (int c = 16; c <= 18; ++c)
        t.ordena(c, c, OrdemNumericaAsc, OrdemNumericaDesc, c + 7);
    return t;
}

}   // namespace

// Built on first call through a function-local static, so every caller shares one table that lives
// until the program ends.
const TabelaColunas &TabelaCandidatas()
{
    static const TabelaColunas t = montaCandidatas();
    return t;
}

const TabelaColunas &TabelaOrdensRomaneio()
{
    static const TabelaColunas t = montaOrdensRomaneio();
    return t;
}

// Unlike the three manifest dates, an invalid issue date gives empty text, not ten blanks. The
// totals are formatted here because the cells only read text; the grids sort them through the "#"
// keys.
RegistrosEmMemoria::Linha RegistroOrdem(const OrdemRomaneio &o)
{
    return {{valorOrdem::Romaneio, o.romaneio},
            {valorOrdem::Ordem, o.ordem},
            {valorOrdem::Emissao, o.emissao.isValid() ? dataRomaneio(o.emissao) : QString()},
            {valorOrdem::NotaFiscal, o.notaFiscal},
            {valorOrdem::TipoCliente, o.tipoCliente},
            {valorOrdem::Cliente, o.cliente},
            {valorOrdem::NomeCliente, o.nomeCliente},
            {valorOrdem::UF, o.uf},
            {valorOrdem::Cidade, o.cidade},
            {valorOrdem::Bairro, o.bairro},
            {valorOrdem::Quantidade, o.totais.quantidade.formata(FormatoInteiro)},
            {valorOrdem::Volumes, o.totais.volumes.formata(FormatoInteiro)},
            {valorOrdem::Peso, o.totais.pesoBruto.formata(FormatoPesoRomaneio)},
            {valorOrdem::Cubagem, o.totais.cubagem.formata(FormatoPesoRomaneio)},
            {valorOrdem::TipoDepositante, o.tipoDepositante},
            {valorOrdem::Depositante, o.depositante},
            {valorOrdem::NomeDepositante, o.nomeDepositante},
            {valorOrdem::Impresso, dataRomaneio(o.impresso.date())},
            {valorOrdem::Confirmado, dataRomaneio(o.confirmado.date())},
            {valorOrdem::Encerrado, dataRomaneio(o.encerrado.date())},
            {valorOrdem::ChaveEmissao, o.chaveEmissao()},
            {valorOrdem::ChaveQuantidade, o.chaveQuantidade()},
            {valorOrdem::ChaveVolumes, o.chaveVolumes()},
            {valorOrdem::ChavePeso, o.chavePeso()},
            {valorOrdem::ChaveCubagem, o.chaveCubagem()},
            {valorOrdem::ChaveImpresso, OrdemRomaneio::chaveData(o.impresso)},
            {valorOrdem::ChaveConfirmado, OrdemRomaneio::chaveData(o.confirmado)},
            {valorOrdem::ChaveEncerrado, OrdemRomaneio::chaveData(o.encerrado)}};
}

}   // namespace zq::romaneio
