#pragma once
// The selection band of a window: its range fields with their kinds, widths and defaults, the
// range pairs and date pairs, the option arrays and check boxes. A window (a query window, the
// service window) owns one and declares its fields in the order of the Enter chain:
//
//     m_faixa.campo(ui.txtInicial, TipoCampoFaixa::Data);
//     m_faixa.campo(ui.txtFinal, TipoCampoFaixa::Data);
//     m_faixa.campo(ui.txtCódigoInicial, TipoCampoFaixa::Numero, 5, QStringLiteral("00000"));
//     m_faixa.campo(ui.txtCódigoFinal, TipoCampoFaixa::Numero, 5, QStringLiteral("99999")).abertoNoPadrao();
//     m_faixa.parDatas(ui.txtInicial, ui.txtFinal);
//     m_faixa.par(ui.txtCódigoInicial, ui.txtCódigoFinal, QStringLiteral("Código inicial ..."));
//     m_faixa.registra({ui.cmdConsultar});
//
// The band pads its code fields, checks its dates (one check for a field and a pair), compares its
// ranges at their place among the field checks, writes its defaults ("&Limpar") and takes the
// snapshot the SQL and the report read.

#include "core/forms/Formulario.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;

namespace zq {

// The date check's messages.
inline const QString TextoDataInvalida = QStringLiteral("Data inválida, formato incorreto");
inline const QString TextoDataFinalMenor = QStringLiteral("Data Final deve ser maior ou igual a data inicial");

// What the band holds at the moment of a consult.
struct InstantaneoConsulta {
    QString servidor;               // the server kind the SELECTs are written for
    QMap<QString, QString> textos;  // band fields by control name, as padded (dates: "DDMMYYYY" or empty)
    QMap<QString, int> opcoes;      // option arrays (the index chosen) and check boxes (0 or 1) by name
    int leiaute = 0;                // the window's layout number (its options decide it)
    int colunaOrdenacao = -1;       // the column of the last sort by a title click
    bool cortada = false;           // the grid ran out of room: the result is incomplete
    // End fields still at a default that means "no bound" (CampoFaixa::abertoNoPadrao): the
    // SELECT sets no upper condition for them; their text stays for the report.
    QSet<QString> abertos;

    QString texto(const QString &nome) const { return textos.value(nome); }
    int opcao(const QString &nome) const { return opcoes.value(nome); }
    bool aberto(const QString &nome) const { return abertos.contains(nome); }
};

// The kinds of band fields.
enum class TipoCampoFaixa {
    Data,     // a masked date field "##/##/####", checked on Enter
    Texto,    // a text code, blank-padded on the right (PreencheTexto)
    Numero,   // a numeric code, zero-padded on the left (PreencheNumero)
    Tipo,     // a hidden type letter joined to its code in a range (padded when a width is given)
    Livre,    // free text (a search text): apostrophes blanked, neither padded nor cut
};

// A band date as a report header prints it: the eight digits through the numeric pattern
// "##/##/####" ("01022024" prints as "1/02/2024"); empty for an empty field.
QString DataCabecalho(const QString &digitos);
// The selection text of a date pair ("DDMMYYYY" or empty each): prefix + " DE: " start + " ATÉ "
// end; prefix + " A PARTIR DE: " start; prefix + " ATÉ: " end; `todos` when both are empty.
QString TextoSelecaoDatas(const QString &prefixo, const QString &inicio, const QString &fim, const QString &todos);

class FaixaSelecao
{
public:
    explicit FaixaSelecao(Formulario &formulario) : m_form(formulario) {}

    class CampoFaixa
    {
    public:
        // F2 opens the pick list of that title and SELECT (columns Codigo and Nome).
        CampoFaixa &lista(const QString &titulo, const QString &sql);
        // F2 runs the window's own picker (the company picker, ...).
        CampoFaixa &seletor(std::function<void()> abre);
        // Leaving the field keeps its apostrophes even when the band blanks them on leaving
        // (the padding of the band's check still blanks them).
        CampoFaixa &mantemAspasAoSair();
        // The field's own check: run by Enter, and replayed quietly by the band's check in the
        // order of declaration, after the padding.
        CampoFaixa &checa(Checagem c);
        // A field whose check the window registers on the form itself (a key field registered by
        // the kit, such as the unit): the band's check replays that check at its place.
        CampoFaixa &checaNoFormulario();
        // An end field whose default means "no bound": while it holds its default (as padded) the
        // range check does not compare against it and the snapshot lists it among `abertos`.
        CampoFaixa &abertoNoPadrao();
        // A date field that may not stay empty (an empty field is an invalid date).
        CampoFaixa &obrigatorio();

    private:
        friend class FaixaSelecao;
        CampoFaixa(size_t indice, FaixaSelecao *f) : m_indice(indice), m_f(f) {}
        size_t m_indice;
        FaixaSelecao *m_f;
    };

    CampoFaixa campo(QWidget *controle, TipoCampoFaixa tipo, int largura = 0, const QString &padrao = {});
    // A range: the start may not be greater than the end, compared as text (a type field joined
    // in front of its code when given). A failure shows `mensagem` and puts the focus on `foco`
    // (the end field when none). The band's check compares it at its place of declaration among
    // the field checks. Two date fields make a date pair (parDatas).
    void par(QWidget *inicio, QWidget *fim, const QString &mensagem = {}, QWidget *foco = nullptr,
             QWidget *tipoInicio = nullptr, QWidget *tipoFim = nullptr);
    // A date pair: the end field's check checks the start quietly, then refuses an end before
    // the start, then runs the window's check of the pair (a span in months ...).
    void parDatas(QWidget *inicio, QWidget *fim, Checagem checagemPar = {});
    // An option array (option 0 is the default) and a check box (unchecked unless told).
    void grupoOpcoes(const QString &nome, const QList<QAbstractButton *> &opcoes);
    void caixaMarcacao(QAbstractButton *caixa, bool marcadaPorPadrao = false);

    // Registers the fields with the form: the Enter chain in the order of declaration, ending on
    // the first enabled control of `aposUltimo`; the date checks, their century on leaving and
    // the calendar; the field checks and pickers; apostrophes blanked on leaving when asked.
    // `aoEntrar` runs when a field or an option takes the focus; `aoClicar` is the options'
    // click (and their Enter).
    // `aoMudar` runs whenever the text of a field changes, whoever changed it (typing, a pick,
    // the program's own padding), with that field.
    struct Registro {
        QList<QWidget *> aposUltimo;
        bool tiraAspasAoSair = false;
        std::function<void()> aoEntrar;
        std::function<void()> aoClicar;
        std::function<void(QWidget *)> aoMudar;
    };
    void registra(const Registro &r);

    // The quiet check of the whole band: pads the code fields, replays the field checks and date
    // checks and compares the ranges, each at its place of declaration. True when all passed.
    bool valida() { ajusta(); return confere(); }
    // Its two halves: the padding of the code fields (apostrophes blanked first), and the checks
    // and ranges in the order of declaration (for a window that checks fields of its own between).
    void ajusta();
    bool confere();
    // The fields and options back to their defaults (options quietly: no click runs).
    void padroes();
    // The band's texts, options and open ends.
    void preenche(InstantaneoConsulta &i) const;
    // The first field of the Enter chain (where the focus starts).
    QWidget *primeiroCampo() const;

    QString valor(const QWidget *controle) const;
    // The field's text as the band's check would leave it (padded, apostrophes blanked, a date's
    // century completed), without writing it: what a snapshot taken now would hold.
    QString valorAjustado(const QWidget *controle) const;
    void escreve(QWidget *controle, const QString &texto) const;
    bool abertoNoPadrao(const QWidget *controle) const;

private:
    struct DeclaracaoCampo {
        QPointer<QWidget> controle;
        TipoCampoFaixa tipo;
        int largura = 0;
        QString padrao;
        QString tituloLista, sqlLista;
        std::function<void()> seletor;
        QPointer<QWidget> inicioData;   // an end date field: its start field
        Checagem checagemPar;           // an end date field: the window's check of the pair
        bool mantemAspas = false;
        bool obrigatorio = false;
        bool abertoNoPadrao = false;
        bool checaNoFormulario = false;
        Checagem checagem;
    };
    struct DeclaracaoPar {
        QPointer<QWidget> inicio, fim, foco, tipoInicio, tipoFim;
        QString mensagem;
    };
    struct DeclaracaoGrupo {
        QString nome;
        QList<QPointer<QAbstractButton>> botoes;   // one for a check box
        bool caixa = false;
        bool marcada = false;   // a check box's default
    };
    // The band's check in the order of declaration: a field (its check) or a range pair.
    struct Passo {
        bool par;
        size_t indice;
    };

    bool checaData(DeclaracaoCampo &d);
    DeclaracaoCampo *declaracao(const QWidget *controle);

    Formulario &m_form;
    std::vector<DeclaracaoCampo> m_campos;
    std::vector<DeclaracaoPar> m_pares;
    std::vector<DeclaracaoGrupo> m_grupos;
    std::vector<Passo> m_passos;
};

}   // namespace zq
