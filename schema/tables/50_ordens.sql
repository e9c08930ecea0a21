-- Shipping orders: the lines of each order (one per invoice line) and the volumes they are
-- packed in. An order is keyed by company, unit, depositor type ('D'), depositor and order
-- number.

-- Order headers, one per invoice of a depositor, written by the order import. An order is
-- open while DATA_ENCERRA_OE is NULL; the closing sets it with STATUS_OE 'E'.
CREATE TABLE ORDEMEXP (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  TIPO_EMPRESA       CHAR(1),
  COD_EMPRESA        CHAR(5),
  TIPO_TRANS         CHAR(1),
  TRANSPORTADORA     CHAR(5),
  TIPO_REDES         CHAR(1),
  REDESPACHO         CHAR(5),
  END_ENTR_PEDIDO    CHAR(2),
  MATR_EMISSAO_OE    CHAR(15),
  DATA_EMISSAO_OE    DATE,
  MATR_IMPORTA_OE    CHAR(15),
  DATA_IMPORTA_OE    TIMESTAMP,
  MATR_ENCERRA_OE    CHAR(15),
  LOCAL_ESTOQUE      CHAR(10),
  STATUS_OE          CHAR(1),
  NUMERO_NFF         CHAR(10),
  DATA_ENCERRA_OE    TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE)
);
CREATE INDEX ORDEMEXP_NFF ON ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_NFF);
-- A depositor's open orders: the orders a service can take.
CREATE INDEX ORDEMEXP_ABERTAS ON ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, DATA_ENCERRA_OE);
-- The company's open orders (few among the closed ones of the years) and the orders closed in
-- a period, whatever the unit and depositor.
CREATE INDEX ORDEMEXP_ENCERRAMENTO ON ORDEMEXP (EMPRESA, DATA_ENCERRA_OE, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE);
-- A carrier's open orders in a unit: the orders a load manifest can take.
CREATE INDEX ORDEMEXP_TRANSPORTADORA ON ORDEMEXP (EMPRESA, UNIDADE, TIPO_TRANS, TRANSPORTADORA, DATA_ENCERRA_OE);
-- A depositor's orders by number, whatever the unit.
CREATE INDEX ORDEMEXP_DEPOSITANTE ON ORDEMEXP (EMPRESA, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE);
-- The orders imported in a period.
CREATE INDEX ORDEMEXP_IMPORTACAO ON ORDEMEXP (EMPRESA, DATA_IMPORTA_OE);

-- Order lines, written by the order import.
CREATE TABLE ORDEMEXPNF (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  LINHA_OE           CHAR(2)   NOT NULL,
  LINHA_NFF          CHAR(2),
  COD_ITEM           CHAR(16),
  PESO_LIQ_ITEM      NUMERIC(18,3),
  QUANTIDADE_OE      NUMERIC(18,3),
  VALOR_LINHA_NFF    NUMERIC(13,2),
  NUMERO_PEDIDO      CHAR(10),
  LINHA_PEDIDO       CHAR(2),
  ENTREGA_PEDIDO     CHAR(3),
  APLICACAO          CHAR(15),
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE)
);

-- Volumes: one item of one order per volume, numbered per order from "00001".
CREATE TABLE ORDEMEXPVOL (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  NUMERO_VOLUME      CHAR(5)   NOT NULL,
  COD_ITEM           CHAR(16),
  PESO_BRT_ITEM      NUMERIC(18,3),
  QTD_VOLUME_OE      NUMERIC(18,3),
  MATR_EMISSAO_VOL   CHAR(15),
  DATA_EMISSAO_VOL   TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME)
);
-- A depositor's volumes by order, whatever the unit.
CREATE INDEX ORDEMEXPVOL_DEPOSITANTE ON ORDEMEXPVOL (EMPRESA, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE);

-- Ties of an order's volumes to larger shipping volumes. Another part of the suite writes it;
-- this program only tests whether an order or a volume has such rows: a tied order's volumes
-- are not generated again and a tied volume is not deleted.
CREATE TABLE ORDEMEXPVOLVV (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  NUMERO_VOLUME      CHAR(5)   NOT NULL
);
CREATE INDEX ORDEMEXPVOLVV_VOLUME ON ORDEMEXPVOLVV (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME);

-- Free notes of an order, one row per piece of 55 characters of the note, numbered "01" to "99":
-- the note is the rows joined in LINHA order without separator. Written only by the notes
-- window and its copy window.
CREATE TABLE ORDEMEXPOBS (
  EMPRESA            CHAR(2)      NOT NULL,
  UNIDADE            CHAR(8)      NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)      NOT NULL,
  DEPOSITANTE        CHAR(5)      NOT NULL,
  NUMERO_OE          CHAR(10)     NOT NULL,
  LINHA              CHAR(2)      NOT NULL,
  OBSERVACAO         VARCHAR(55),
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA)
);
