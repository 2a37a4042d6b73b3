-- Sample data of the seed store: a complete salary table for the nine job
-- types and steps 1 to 31, the name of the workbook it stands for, and a few
-- fictitious employees. make_seed runs this on a store whose tables the
-- program has just created.

-- Each job starts from its own step-1 salary and rises by a fixed amount a
-- step (won).
WITH RECURSIVE
    steps(step) AS (
        SELECT 1
        UNION ALL
        SELECT step + 1 FROM steps WHERE step < 31
    ),
    jobs(job, first_step_salary, per_step) AS (
        VALUES
            ('관장',            3180000, 98000),
            ('사무국장',        2850000, 92000),
            ('부장/사무국장',   2700000, 88000),
            ('과장/생활복지사', 2480000, 84000),
            ('선임사회복지사',  2330000, 80000),
            ('사회복지사(4급)', 2160000, 76000),
            ('사회복지사(5급)', 2060000, 72000),
            ('관리직',          2010000, 68000),
            ('기능직',          1960000, 62000)
    )
INSERT INTO salary (job, step, salary)
SELECT job, step, first_step_salary + (step - 1) * per_step
FROM jobs CROSS JOIN steps;

INSERT INTO salary_file (id, filename) VALUES (1, '예시_급여테이블.xlsx');

INSERT INTO employee (name, job, raise_month, base_year, base_month, base_step) VALUES
    ('김하늘', '관장',            3, 2020, 3, 15),
    ('이준서', '사무국장',        1, 2021, 1, 11),
    ('박서연', '과장/생활복지사', 7, 2022, 9,  8),
    ('최민호', '선임사회복지사',  4, 2023, 4,  6),
    ('정유진', '사회복지사(4급)', 9, 2023, 2,  4),
    ('강도윤', '사회복지사(5급)', 3, 2024, 3,  1),
    ('윤지아', '사회복지사(5급)', 11, 2022, 11, 3),
    ('한승우', '기능직',          6, 2019, 8,  9);
