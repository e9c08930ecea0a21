#pragma once
// The grid's table model. Internal to core/grid.

#include "core/grid/CelulaGrade.h"

#include <QAbstractTableModel>

namespace zq {

// The cells. The view sees only the rows and columns below and right of the fixed ones, as
// they were when the grid last published its changes (publica); the fixed ones are painted
// by the two bands and the corner.
class GradeModelo : public QAbstractTableModel
{
public:
    explicit GradeModelo(QObject *parent) : QAbstractTableModel(parent) {}

    std::vector<grade::Linha> linhas;
    int colunas = 0;

    // What the view was last told.
    int pubLinhas = 0, pubColunas = 0, pubFixasL = 0, pubFixasC = 0;
    bool conteudoMudou = false;

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : pubLinhas; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : pubColunas; }

    const grade::Celula *celula(int linha, int coluna) const
    {
        if (linha < 0 || coluna < 0 || linha >= int(linhas.size()) || coluna >= colunas)
            return nullptr;
        return &linhas[size_t(linha)][size_t(coluna)];
    }
    // The grid cell behind a view index.
    const grade::Celula *celula(const QModelIndex &i) const
    {
        return celula(i.row() + pubFixasL, i.column() + pubFixasC);
    }

    QVariant data(const QModelIndex &i, int role) const override
    {
        const grade::Celula *c = celula(i);
        if (!c)
            return {};
        return role == Qt::DisplayRole ? QVariant(c->texto) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Tells the view what changed since the last call.
    void publica(int fixasL, int fixasC)
    {
        const int novasL = std::max(0, int(linhas.size()) - fixasL);
        const int novasC = std::max(0, colunas - fixasC);
        if (fixasL != pubFixasL || fixasC != pubFixasC || novasC != pubColunas) {
            beginResetModel();
            pubFixasL = fixasL;
            pubFixasC = fixasC;
            pubLinhas = novasL;
            pubColunas = novasC;
            endResetModel();
            conteudoMudou = false;
            return;
        }
        if (novasL > pubLinhas) {
            beginInsertRows({}, pubLinhas, novasL - 1);
            pubLinhas = novasL;
            endInsertRows();
        } else if (novasL < pubLinhas) {
            beginRemoveRows({}, novasL, pubLinhas - 1);
            pubLinhas = novasL;
            endRemoveRows();
        }
        if (conteudoMudou && pubLinhas > 0 && pubColunas > 0)
            emit dataChanged(index(0, 0), index(pubLinhas - 1, pubColunas - 1));
        conteudoMudou = false;
    }
};

}   // namespace zq
