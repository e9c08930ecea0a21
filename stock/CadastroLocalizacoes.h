#pragma once
// The statements of the location register: the reads of a location, of a depositor's locations
// and of the neighbouring owners, the stock count of a location, and the location's insert,
// change and delete. Plain functions: no widget.
//
// Every statement filters its company and unit columns by the scope. Texts are blank-padded to
// their columns with apostrophes blanked; a location code keeps its letter case.

#include <QString>
#include <QStringList>

namespace zq::locais {

// The login company and the register's base unit.
struct Escopo {
    QString empresa;   // 2
    QString unidade;   // 8
};

// A location as the register's fields hold it.
struct RegistroLocal {
    QString localizacao;       // 10
    QString descricao;         // 80
    QString descAbrev;         // 20
    QString dono;              // the owner text (TextoDonoLocal), 20
    QString uso;               // 'S', 'E' or 'P'
    bool bloqueado = false;    // "Consumo"
    bool bloqueioMrp = false;  // "MRP"
    bool inativo = false;
};

// The location code as every statement uses it: apostrophes blanked, blank-padded to 10.
QString CodigoLocal(const QString &codigo);

// Every column of the location of a code, whoever owns it.
QString LeituraLocal(const Escopo &e, const QString &codigo);
// The locations of an owner for the grid, by code: LOCALIZACAO, GENERICO, BLOQCONSUMO, BLOQMRP,
// STATUS, DESC_ABREV, DESCRICAO.
QString LeituraLocaisDono(const Escopo &e, const QString &dono);
// The pick list of an owner's locations: Codigo and Nome, by code.
QString ListaLocaisDono(const Escopo &e, const QString &dono);
// The locations whose owner text lies beyond 'dono' (proximo: greater, ascending by owner;
// else less, descending): the first row names the next owner.
QString LeituraDonoVizinho(const Escopo &e, const QString &dono, bool proximo);
// The stock rows at a location, whatever their item and quantity, as one count TITULOS.
QString ContaEstoqueLocal(const Escopo &e, const QString &codigo);

// The eighteen columns, with the fixed capacity values.
QString InsereLocal(const Escopo &e, const RegistroLocal &r);
// Descriptions, blocks, use and status of the owner's location: the owner is part of the
// condition, never of the values.
QString AlteraLocal(const Escopo &e, const RegistroLocal &r);
// The delete of the owner's location, in this order and in one transaction: the location, only
// while no stock row of the company, unit and code exists; then its companion rows, only once
// the location is gone. Rows affected 0 means that nothing was deleted: stock came in, or the
// location is gone or is not the owner's.
QStringList ExcluiLocal(const Escopo &e, const QString &codigo, const QString &dono);

// The texts of the grid's columns for the stored codes.
QString TextoUso(const QString &generico);       // "Genérico", "Expedição", "Produção", "Indefinido"
QString TextoBloqueio(const QString &flag);      // "Bloqueado" for 'S', else empty
QString TextoAtiva(const QString &status);       // "S" for 'A', else "N"

}   // namespace zq::locais
