-- Load manifests: the list of shipping orders one carrier takes away from one unit. The header
-- is keyed by company, unit, manifest number (10 digits, counted per company, unit and carrier),
-- carrier type ('T') and carrier. The manifest window writes both tables; the confirmation and
-- closing dates arrive from elsewhere in the suite and are only read here.

-- Manifest headers. A header exists only while it has orders.
CREATE TABLE ROMANEIO (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  ROMANEIO           CHAR(10)  NOT NULL,
  TIPO_TRANS         CHAR(1)   NOT NULL,
  TRANSPORTADORA     CHAR(5)   NOT NULL,
  MATR_EMISSAO       CHAR(15),
  DATA_EMISSAO       TIMESTAMP,
  MATR_IMPRESSAO     CHAR(15),
  DATA_IMPRESSAO     TIMESTAMP,
  MATR_CONFIRMACAO   CHAR(15),
  DATA_CONFIRMACAO   TIMESTAMP,
  MATR_ENCERRAMENTO  CHAR(15),
  DATA_ENCERRAMENTO  TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, ROMANEIO, TIPO_TRANS, TRANSPORTADORA)
);
-- The numbering reads the highest number of a carrier.
CREATE INDEX ROMANEIO_TRANSP ON ROMANEIO (EMPRESA, UNIDADE, TIPO_TRANS, TRANSPORTADORA, ROMANEIO);

-- The orders of a manifest, one row per order; an order is on at most one manifest.
CREATE TABLE ROMANEIODET (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  ROMANEIO           CHAR(10)  NOT NULL,
  TIPO_TRANS         CHAR(1)   NOT NULL,
  TRANSPORTADORA     CHAR(5)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  MATR_ASSOCIACAO_AT CHAR(15),
  DATA_ASSOCIACAO_AT TIMESTAMP,
  MATR_CONFIRMACAO   CHAR(15),
  DATA_CONFIRMACAO   TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, ROMANEIO, TIPO_TRANS, TRANSPORTADORA, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE)
);
-- Whether an order is on a manifest, whatever the number.
CREATE INDEX ROMANEIODET_ORDEM ON ROMANEIODET (EMPRESA, UNIDADE, TIPO_TRANS, TRANSPORTADORA, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE);
