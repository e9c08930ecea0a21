/*
 * Declares the columns of a query's result and turns them into a grid and a printed report. A
 * TabelaColunas is built by chained calls (coluna, grade, titulo, tipoLinha, ordena), each
 * returning the table itself. monta clears the grid's sorting, starts the output with colunas()
 * columns and linhasTitulo() title rows, writes the titles and then applies the sorts. Rows go in
 * either as plain column rows (linha, preenche) or as rows of a tagged line type (escreve,
 * escreveEm). The same declaration yields the report's title and body lines, each piece placed by
 * its column and width.
 */
#include "core/forms/ColunasConsulta.h"

#include "core/db/Conversoes.h"
#include "core/reports/Colunas.h"
#include "platform/Dao.h"

#include <algorithm>

namespace zq {

// ---- values ------------------------------------------------------------------------------------

ValorCelula Campo(const QString &alias)
{
    // The alias is captured by value, so the value function outlives the caller's string; the
    // cache is not used.
    return [alias](const Registro &r, CacheConsulta &) { return r.texto(alias); };
}

ValorCelula CampoAparado(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return SemBrancosFinais(r.texto(alias)); };
}

ValorCelula Fixo(const QString &texto)
{
    return [texto](const Registro &, CacheConsulta &) { return texto; };
}

// The measure is the value with n blanks before it: for n 2 and value "12" it is "  12", four
// characters.
MedidaCelula ComBrancos(int n)
{
    return [n](const QString &valor) { return QString(n, QLatin1Char(' ')) + valor; };
}

MedidaCelula MedidaFixa(const QString &texto)
{
    return [texto](const QString &) { return texto; };
}

// Merges the pieces into one piece at column 1. Columns count from 1, so a piece at column c
// starts at index c-1. For largura 10 and a piece "ABCDE" at column 8, the line needs 7+5=12
// characters and is widened to 12.
LinhaImpressa LinhaCorrida(const LinhaImpressa &l, int largura)
{
    QString texto(largura, QLatin1Char(' '));
    for (const TrechoImpresso &t : l) {
        if (texto.size() < t.coluna - 1 + t.texto.size())
            texto = texto.leftJustified(t.coluna - 1 + t.texto.size(), QLatin1Char(' '));
        // A text the next one overwrites loses its end between whole characters.
        if (t.coluna >= 2 && texto.at(t.coluna - 2).isHighSurrogate())
            texto[t.coluna - 2] = QLatin1Char(' ');
        // Later pieces overwrite earlier ones where they overlap; the replaced span has the
        // piece's own length, so the line keeps its width.
        texto.replace(t.coluna - 1, t.texto.size(), t.texto);
    }
    return {{1, texto}};
}

TrechoImpresso TrechoADireita(int coluna, const QString &texto, int largura)
{
    // Blanks around the text are trimmed before it is aligned to the right within largura.
    return {coluna, AlinhaDireita(texto.trimmed(), largura)};
}

// Only the type is trimmed: " A " and "12" give "A-12".
QString TipoCodigo(const QString &tipo, const QString &codigo) { return tipo.trimmed() + QLatin1Char('-') + codigo; }

std::function<QString(const QStringList &)> TipoCodigoCelulas(int tipo, int codigo)
{
    // The indices pick texts of a grid row; an index out of range reads as an empty text, so a row
    // with a blank code gives "A-".
    return [tipo, codigo](const QStringList &t) { return TipoCodigo(t.value(tipo), t.value(codigo)); };
}

// ---- declaration -------------------------------------------------------------------------------

TabelaColunas &TabelaColunas::coluna(ColunaConsulta c)
{
    m_colunas.push_back(std::move(c));
    return *this;
}

TabelaColunas &TabelaColunas::grade(int colunas, int linhasTitulo)
{
    m_visiveis = colunas;
    m_linhasTitulo = linhasTitulo;
    return *this;
}

TabelaColunas &TabelaColunas::titulo(int linha, int coluna, Alinhamento alinhamento, const QString &texto,
                                     const QString &medida)
{
    m_titulos.push_back({linha, coluna, alinhamento, texto, medida});
    return *this;
}

// A tag already declared is replaced in its first position, so the order of the types, which
// buscas() follows, is kept.
TabelaColunas &TabelaColunas::tipoLinha(LinhaTabela l)
{
    const auto mesma = std::find_if(m_tipos.begin(), m_tipos.end(), [&l](const LinhaTabela &t) { return t.tag == l.tag; });
    if (mesma != m_tipos.end())
        *mesma = std::move(l);
    else
        m_tipos.push_back(std::move(l));
    return *this;
}

TabelaColunas &TabelaColunas::ordena(int primeira, int ultima, OrdemGrade ordem, OrdemGrade ordemLigada, int chave)
{
    m_ordenacoes.push_back({primeira, ultima, ordem, ordemLigada, chave});
    return *this;
}

// Per-column sorts go first, with their hidden key column if any, then the ranges from ordena; a
// range with a key sorts only its first column, and ultima is ignored.
void TabelaColunas::defineOrdenacao(Grade &g) const
{
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        if (c.ordem != OrdemNenhuma)
            g.defineOrdenacao(i, c.ordem, c.ordemLigada, colunaChave(i));
    }
    for (const Ordenacao &o : m_ordenacoes) {
        if (o.chave >= 0)
            g.defineOrdenacao(o.primeira, o.ordem, o.ordemLigada, o.chave);
        else
            g.defineOrdenacaoColunas(o.primeira, o.ultima, o.ordem, o.ordemLigada);
    }
}

const LinhaTabela *TabelaColunas::tipo(const QString &tag) const
{
    for (const LinhaTabela &t : m_tipos)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

// While m_visiveis is negative, every declared column is visible.
int TabelaColunas::visiveis() const { return m_visiveis >= 0 ? m_visiveis : int(m_colunas.size()); }

// Visible columns plus one per column with a key function: 5 visible and 2 keys give 7.
int TabelaColunas::colunas() const
{
    int n = visiveis();
    for (const ColunaConsulta &c : m_colunas)
        if (c.chave)
            ++n;
    return n;
}

// When grade gave no count, this is the largest number of title texts of any column, at least 1.
int TabelaColunas::linhasTitulo() const
{
    if (m_linhasTitulo >= 0)
        return m_linhasTitulo;
    qsizetype n = 1;
    for (const ColunaConsulta &c : m_colunas)
        n = std::max(n, c.titulos.size());
    return int(n);
}

// Keys are numbered after the visible columns in declaration order: with 5 visible and keys on
// columns 1 and 3, column 1 maps to 5, column 3 to 6, and column 2 to -1.
int TabelaColunas::colunaChave(int coluna) const
{
    int chave = visiveis();
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        if (!m_colunas[size_t(i)].chave)
            continue;
        if (i == coluna)
            return chave;
        ++chave;
    }
    return -1;
}

// ---- the grid ----------------------------------------------------------------------------------

void TabelaColunas::monta(SaidaConsulta &saida) const
{
    // The sorts are applied last, once inicia has started the grid with colunas() columns.
    Grade &g = *saida.grade();
    g.limpaOrdenacao();
    saida.inicia(colunas(), linhasTitulo());
    escreveTitulos(saida);
    defineOrdenacao(g);
}

void TabelaColunas::escreveTitulos(SaidaConsulta &saida) const
{
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        // Every column gets a cell in every title row; a column with fewer titles gets empty
        // cells. The free titles are written afterwards and may overwrite these.
        for (int l = 0; l < linhasTitulo(); ++l)
            saida.celula(l, i, c.alinhamentoTitulo.value_or(c.alinhamento), c.titulos.value(l));
    }
    for (const Titulo &t : m_titulos)
        saida.celula(t.linha, t.coluna, t.alinhamento, t.texto, t.medida);
}

int TabelaColunas::linha(SaidaConsulta &saida, const Registro &r, const QString &tag) const
{
    const int l = saida.novaLinha(tag);
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        // The text comes from formata when it is set, else from the field named by campo.
        saida.celula(l, i, c.alinhamento, c.formata ? c.formata(r) : r.texto(c.campo));
        // A hidden key is never widened: it stays at width 0.
        if (c.chave)
            saida.grade()->setTextMatrix(l, colunaChave(i), c.chave(r));
    }
    return l;
}

void TabelaColunas::preenche(SaidaConsulta &saida, dao::Recordset &rs) const
{
    // One grid row per record walked until fim(), each written with linha's default tag.
    RegistrosDoRecordset r(rs);
    for (; !r.fim(); r.proximo())
        linha(saida, r);
}

int TabelaColunas::escreve(SaidaConsulta &saida, const QString &tag, const Registro &r, CacheConsulta &cache) const
{
    const int linha = saida.novaLinha(tag);
    escreveEm(saida, linha, tag, r, cache);
    return linha;
}

void TabelaColunas::escreveEm(SaidaConsulta &saida, int linha, const QString &tag, const Registro &r, CacheConsulta &cache) const
{
    const LinhaTabela *t = tipo(tag);
    // An undeclared tag leaves the row as novaLinha made it, with no cells.
    if (!t)
        return;
    for (const CelulaLinha &c : t->celulas) {
        const QString valor = c.valor ? c.valor(r, cache) : QString();
        if (c.semAlargar) {
            // These cells skip saida.celula and go straight into the grid with their alignment.
            saida.grade()->setCellAlignment(linha, c.coluna, c.alinhamento);
            saida.grade()->setTextMatrix(linha, c.coluna, valor);
        } else {
            saida.celula(linha, c.coluna, c.alinhamento, valor, c.medida ? c.medida(valor) : QString());
            // The value's trailing blanks widen nothing.
            if (c.medidaMinima && c.medida)
                saida.celula(linha, c.coluna, c.alinhamento, valor, SemBrancosFinais(valor));
        }
        // Bold is set after the text, on the cell just written.
        if (c.negrito)
            saida.negrito(linha, c.coluna);
    }
}

// ---- the report --------------------------------------------------------------------------------

namespace {
QString alinhadoNaLargura(const QString &texto, int largura)
{
    // A width of 0 or less leaves the text as it is; otherwise it is trimmed and right-aligned.
    return largura > 0 ? TrechoADireita(1, texto, largura).texto : texto;
}
}   // namespace

LinhaImpressa TabelaColunas::titulosRelatorio() const
{
    LinhaImpressa l;
    for (const ColunaConsulta &c : m_colunas) {
        // Columns without a report column or report title are skipped. A title column of its own
        // places the title there unaligned; otherwise the title is right-aligned in the value's
        // width.
        if (c.colunaRelatorio <= 0 || c.tituloRelatorio.isEmpty())
            continue;
        if (c.colunaTituloRelatorio > 0)
            l.append({c.colunaTituloRelatorio, c.tituloRelatorio});
        else
            l.append({c.colunaRelatorio, alinhadoNaLargura(c.tituloRelatorio, c.larguraRelatorio)});
    }
    return l;
}

namespace {

LinhaImpressa titulosDasPecas(const std::vector<PecaRelatorio> &pecas)
{
    LinhaImpressa l;
    for (const PecaRelatorio &p : pecas) {
        // Pieces follow the same rule as the columns' report titles: untitled pieces are skipped,
        // and a piece's own title column places its title unaligned.
        if (p.titulo.isEmpty())
            continue;
        if (p.colunaTitulo > 0)
            l.append({p.colunaTitulo, p.titulo});
        else
            l.append({p.coluna, alinhadoNaLargura(p.titulo, p.largura)});
    }
    return l;
}

// A piece of a report line at its place on the line: right-aligned in its width when it has one
// (a value wider than its field whole), moved past a value printed whole before it.
void poeNaLinha(LinhaImpressa &l, ColunasLinha &colunas, int coluna, const QString &texto, int largura)
{
    // The text is trimmed only when it has a width; without one it goes in untrimmed.
    QString t = largura > 0 ? texto.trimmed() : texto;
    const int onde = colunas.coloca(coluna, t, largura);
    l.append({onde, t});
}

LinhaImpressa linhaDasPecas(const std::vector<PecaRelatorio> &pecas, const LinhaGrade &linha)
{
    LinhaImpressa l;
    // One ColunasLinha per line, so each piece's place accounts for the pieces placed before it. A
    // piece's text comes from its function over the row's texts, else from its cell index.
    ColunasLinha colunas;
    for (const PecaRelatorio &p : pecas) {
        const QString texto = p.texto ? p.texto(linha.textos) : linha.textos.value(p.celula);
        if (p.omiteVazia && texto.trimmed().isEmpty())
            continue;
        poeNaLinha(l, colunas, p.coluna, texto, p.largura);
    }
    return l;
}

}   // namespace

LinhaImpressa TabelaColunas::titulosRelatorio(const QString &tag) const
{
    const LinhaTabela *t = tipo(tag);
    return t ? titulosDasPecas(t->relatorio) : LinhaImpressa();
}

std::vector<LinhaImpressa> TabelaColunas::titulosRelatorioLinhas(const QString &tag) const
{
    // One title line for the main pieces, then one for each following set; an unknown tag gives an
    // empty vector.
    std::vector<LinhaImpressa> linhas;
    if (const LinhaTabela *t = tipo(tag)) {
        linhas.push_back(titulosDasPecas(t->relatorio));
        for (const std::vector<PecaRelatorio> &s : t->seguintes)
            linhas.push_back(titulosDasPecas(s));
    }
    return linhas;
}

LinhaImpressa TabelaColunas::linhaRelatorio(const QString &tag, const LinhaGrade &linha) const
{
    const LinhaTabela *t = tipo(tag);
    return t ? linhaDasPecas(t->relatorio, linha) : LinhaImpressa();
}

LinhaImpressa TabelaColunas::linhaRelatorio(const LinhaGrade &linha) const
{
    LinhaImpressa l;
    ColunasLinha colunas;
    // The grid cell read is the declared column's index; columns without a report column are left
    // out.
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        if (c.colunaRelatorio > 0)
            poeNaLinha(l, colunas, c.colunaRelatorio, linha.textos.value(i), c.larguraRelatorio);
    }
    return l;
}

std::vector<LinhaImpressa> TabelaColunas::linhasRelatorio(const LinhaGrade &linha) const
{
    if (const LinhaTabela *t = tipo(linha.tag)) {
        // For brancasAntes 1, two following sets and brancasDepois 0, the result has 1 empty line,
        // the main line and 2 more lines. An undeclared tag falls back to plain columns, or
        // nothing if none is declared.
        std::vector<LinhaImpressa> linhas(size_t(t->brancasAntes));
        linhas.push_back(linhaDasPecas(t->relatorio, linha));
        for (const std::vector<PecaRelatorio> &s : t->seguintes)
            linhas.push_back(linhaDasPecas(s, linha));
        linhas.resize(linhas.size() + size_t(t->brancasDepois));
        return linhas;
    }
    if (m_colunas.empty())
        return {};
    return {linhaRelatorio(linha)};
}

QString TabelaColunas::nomeOrdenacao(int coluna) const
{
    // An index out of range gives an empty name.
    return coluna >= 0 && coluna < int(m_colunas.size()) ? m_colunas[size_t(coluna)].nomeOrdenacao : QString();
}

std::vector<BuscaColunas> TabelaColunas::buscas() const
{
    std::vector<BuscaColunas> r;
    // Searches are gathered over all line types in declaration order; a search equal to one
    // already kept in type, code, address and option is dropped.
    for (const LinhaTabela &t : m_tipos)
        for (const BuscaColunas &b : t.buscas) {
            const auto igual = [&b](const BuscaColunas &o) {
                return o.tipo == b.tipo && o.codigo == b.codigo && o.endereco == b.endereco && o.opcao == b.opcao;
            };
            if (std::none_of(r.cbegin(), r.cend(), igual))
                r.push_back(b);
        }
    return r;
}

}   // namespace zq
